add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(WIN32)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0600)
  # Shipped binaries import system DLLs only: the C and C++ runtimes go in statically.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()
