# Builds every probe that PROBES (a file of lines "<outcome> <target> <header>")
# names in the build folder BUILD_DIR: a probe is one file holding one include,
# compiled as a file of the library it links. Outcome "builds" must build;
# "refused" must fail, for want of that header.
#   cmake -DBUILD_DIR=<folder> -DPROBES=<file> -P BuildProbes.cmake
file(STRINGS ${PROBES} probes)
set(wrong "")
foreach(probe IN LISTS probes)
  separate_arguments(probe)
  list(GET probe 0 outcome)
  list(GET probe 1 target)
  list(GET probe 2 header)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # g++: "<header>: No such file or directory"; clang: "'<header>' file not found".
  string(REGEX MATCH "${header}(: No such file or directory|' file not found)" missing "${output}")
  if(outcome STREQUAL "builds" AND NOT status EQUAL 0)
    string(APPEND wrong "${target} should build with ${header}:\n${output}\n")
  elseif(outcome STREQUAL "refused" AND (status EQUAL 0 OR NOT missing))
    string(APPEND wrong "${target} should be refused ${header}:\n${output}\n")
  endif()
  message(STATUS "${target}: ${header} ${outcome}")
endforeach()
if(wrong)
  message(FATAL_ERROR "${wrong}")
endif()
