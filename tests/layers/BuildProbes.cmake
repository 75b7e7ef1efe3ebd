# Checks and compiles every probe that PROBES (a file of lines "<outcome>
# <name> <header> <source>") names, as the build does each source of a layer:
# first the include check of INCLUDE_CHECK (cmake/LayerIncludes.cmake), then
# the compile command that the build folder BUILD_DIR holds for its source. A
# probe is one file holding one include, compiled as a file of the library it
# links. Its object goes to OUTPUT_DIR, a folder of its own: the build tree is
# neither built nor changed, so the libraries and test programs there stay as
# the last build left them.
# Outcome "builds" must pass the check and build; "refused" must pass the
# check and fail to compile for want of that header; "climbs" must be refused
# by the check, though the compiler alone would build it.
#   cmake -DBUILD_DIR=<folder> -DPROBES=<file> -DOUTPUT_DIR=<folder>
#         -DINCLUDE_CHECK=<file> -P BuildProbes.cmake
include(${INCLUDE_CHECK})
file(READ ${BUILD_DIR}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
file(MAKE_DIRECTORY ${OUTPUT_DIR})

# The command (a list of arguments) and folder that compile Source, its object
# sent to Object instead.
function(probe_command source object command_var folder_var)
  foreach(i RANGE ${last})
    string(JSON file GET "${commands}" ${i} file)
    if(NOT file STREQUAL source)
      continue()
    endif()
    string(JSON command GET "${commands}" ${i} command)
    string(JSON folder GET "${commands}" ${i} directory)
    separate_arguments(arguments UNIX_COMMAND "${command}")
    list(FIND arguments "-o" at)
    math(EXPR at "${at} + 1")
    list(GET arguments ${at} built)
    string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" built "${built}")
    # The object and its dependency file (-MF <object>.d) both move.
    list(TRANSFORM arguments REPLACE "^${built}" "${object}")
    set(${command_var} "${arguments}" PARENT_SCOPE)
    set(${folder_var} "${folder}" PARENT_SCOPE)
    return()
  endforeach()
  set(${command_var} "" PARENT_SCOPE)
endfunction()

file(STRINGS ${PROBES} probes)
set(wrong "")
foreach(probe IN LISTS probes)
  separate_arguments(probe)
  list(GET probe 0 outcome)
  list(GET probe 1 name)
  list(GET probe 2 header)
  list(GET probe 3 source)
  set(climbing "")
  velkaro_climbing_includes(${source} climbing)
  probe_command(${source} ${OUTPUT_DIR}/${name}.o command folder)
  if(NOT command)
    string(APPEND wrong "${name}: no compile command for ${source} in ${BUILD_DIR}\n")
    continue()
  endif()
  execute_process(COMMAND ${command} WORKING_DIRECTORY ${folder}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # g++: "<header>: No such file or directory"; clang: "'<header>' file not found".
  string(REGEX MATCH "${header}(: No such file or directory|' file not found)" missing "${output}")
  if(outcome STREQUAL "builds" AND (climbing OR NOT status EQUAL 0))
    string(APPEND wrong "${name} should build with ${header}:\n${climbing}\n${output}\n")
  elseif(outcome STREQUAL "refused" AND (climbing OR status EQUAL 0 OR NOT missing))
    string(APPEND wrong "${name} should be refused ${header} by the compiler:\n${output}\n")
  elseif(outcome STREQUAL "climbs" AND (NOT climbing OR NOT status EQUAL 0))
    string(APPEND wrong "${name} should be refused ${header} by the include check alone "
                        "(check: ${climbing}):\n${output}\n")
  endif()
  message(STATUS "${name}: ${header} ${outcome}")
endforeach()
if(wrong)
  message(FATAL_ERROR "${wrong}")
endif()
