# Checks FAX_MODEL. Faxsheet finds its model prefix by upper-casing its own
# file name (<MODEL>REC.dll without the extension) and removing every "REC",
# again from the start after each removal. The help file, the templates and
# the registry key are named with that prefix, so the model name must come
# back unchanged from that rule: it must be upper case and hold no "REC".
# It also names a file and a registry key, and the library keeps at most 31
# characters of it.
function(fax_check_model_name model)
  set(rule "FAX_MODEL must be 1 to 31 characters of A-Z, 0-9, '-' and '_', upper case, without \"REC\" anywhere")
  string(LENGTH "${model}" length)
  if(length EQUAL 0 OR length GREATER 31)
    message(FATAL_ERROR "FAX_MODEL \"${model}\" has ${length} characters: ${rule}.")
  endif()
  if(NOT model MATCHES "^[A-Z0-9_-]+$")
    message(FATAL_ERROR "FAX_MODEL \"${model}\" holds characters other than A-Z, 0-9, '-' and '_': ${rule}.")
  endif()
  # The library's own rule, as it will run on the DLL's name.
  set(prefix "${model}REC")
  while(prefix MATCHES "REC")
    string(FIND "${prefix}" "REC" at)
    string(SUBSTRING "${prefix}" 0 ${at} before)
    math(EXPR after "${at} + 3")
    string(SUBSTRING "${prefix}" ${after} -1 rest)
    set(prefix "${before}${rest}")
  endwhile()
  if(NOT prefix STREQUAL model)
    message(FATAL_ERROR "FAX_MODEL \"${model}\" holds \"REC\": the library would take \"${prefix}\" as its "
      "prefix from ${model}REC.dll, and its help file, templates and registry key would not match. ${rule}.")
  endif()
endfunction()
