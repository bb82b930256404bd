# Windows-side tests run under Wine through scripts/wine-run: the host's
# 64-bit Wine 8, or the Wine 10 of the trixie chroot when the environment says
# FAX_WINE=10 (scripts/wine-env). The 32-bit tests run under Wine 10's WoW64
# mode only. The test script provides the prefix (WINEPREFIX) and the X display.
if(FAX_BUILD STREQUAL "win32-tests")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run --wine 10)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run)
endif()
