# The fuzz build: clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer. Every library gets coverage instrumentation;
# the fuzz targets link libFuzzer's driver (fax_fuzz_target in tests/fuzz).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "FAX_BUILD=fuzz needs clang (libFuzzer); use the fuzz preset")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
