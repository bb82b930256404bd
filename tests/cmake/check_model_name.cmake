# cmake -DMODEL=<name> -P check_model_name.cmake: runs the configure-time check
# of FAX_MODEL on one name; fails as configuring would.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/model_name.cmake)
fax_check_model_name("${MODEL}")
