# The same commit built in any folder gives the same files: the source and
# build folders are recorded as /fax-companion and /fax-companion/build in the
# objects (file names, debug information, __FILE__), and the Windows images
# carry no time stamp. A debugger finds the sources again with, for gdb,
# "set substitute-path /fax-companion <checkout>". The build folder's map comes
# last so that it wins for the build folder, which lies inside the sources.
add_compile_options(
  "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=/fax-companion"
  "-ffile-prefix-map=${PROJECT_BINARY_DIR}=/fax-companion/build")
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
