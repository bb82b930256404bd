# Windows-side tests run under 64-bit Wine; the test script provides the prefix
# (WINEPREFIX) and the X display.
find_program(FAX_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT FAX_WINE64)
  find_program(FAX_WINE64 NAMES wine64)
endif()
if(FAX_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FAX_WINE64})
else()
  message(WARNING "wine64 not found: Windows-side tests cannot run")
endif()
