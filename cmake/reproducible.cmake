# The same commit built in any folder gives the same files: no source or
# build folder in the objects (file names, debug information, __FILE__), and
# no time stamp in the Windows images.
add_compile_options(
  "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/="
  "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/")
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
