# nlohmann-json (Debian nlohmann-json3-dev, header only) for native and cross
# builds. The cross compiler must not see /usr/include (glibc's headers would
# shadow mingw's), so the build gets a folder holding only a link to the
# nlohmann headers, added as a SYSTEM include folder.
set(FAX_NLOHMANN_JSON_HEADERS "/usr/include/nlohmann" CACHE PATH "Folder of nlohmann/json.hpp")
if(NOT EXISTS "${FAX_NLOHMANN_JSON_HEADERS}/json.hpp")
  message(FATAL_ERROR "nlohmann/json.hpp not found in ${FAX_NLOHMANN_JSON_HEADERS}: run scripts/setup (Debian nlohmann-json3-dev)")
endif()
set(FAX_NLOHMANN_JSON_INCLUDE "${CMAKE_BINARY_DIR}/nlohmann-json-include")
file(MAKE_DIRECTORY "${FAX_NLOHMANN_JSON_INCLUDE}")
if(NOT EXISTS "${FAX_NLOHMANN_JSON_INCLUDE}/nlohmann/json.hpp")
  file(CREATE_LINK "${FAX_NLOHMANN_JSON_HEADERS}" "${FAX_NLOHMANN_JSON_INCLUDE}/nlohmann" COPY_ON_ERROR SYMBOLIC)
endif()
add_library(fax_nlohmann_json INTERFACE)
target_include_directories(fax_nlohmann_json SYSTEM INTERFACE "${FAX_NLOHMANN_JSON_INCLUDE}")
