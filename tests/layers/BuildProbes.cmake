# Checks and compiles every probe that PROBES (a file of lines "<outcome>
# <name> <header> <source> [<advice>]") names, as the build does each source
# of a layer: first the include check of INCLUDE_CHECK
# (cmake/LayerIncludes.cmake, told the compiler's folders SYSTEM), then the
# compile command that the build folder BUILD_DIR holds for its source. A
# probe is one file holding one include, compiled as a file of the library it
# links. Its object goes to OUTPUT_DIR, a folder of its own: the build tree is
# neither built nor changed, so the libraries and test programs there stay as
# the last build left them.
# Outcome "builds" must pass the check and build; "refused" must pass the
# check and fail to compile for want of that header; "climbs" must be refused
# by the check, though the compiler alone would build it, and the check must
# name the advice as what to include instead.
# Then it asks the build's Ninja (NINJA) whether each object that the build
# compiles waits for the check: a target built alone must not skip it.
#   cmake -DBUILD_DIR=<folder> -DPROBES=<file> -DOUTPUT_DIR=<folder>
#         -DINCLUDE_CHECK=<file> -DSYSTEM=<folder>,... -DNINJA=<program>
#         -P BuildProbes.cmake
include(${INCLUDE_CHECK})
string(REPLACE "," ";" system "${SYSTEM}")
file(MAKE_DIRECTORY ${OUTPUT_DIR})

# One pass over the build's compile commands, each parsed once: every object
# the build compiles, and each probe's command (a list of arguments) and
# folder, its object sent to OUTPUT_DIR instead, as command_<name> and
# folder_<name>.
file(STRINGS ${PROBES} probes)
set(probe_sources "")
set(probe_names "")
foreach(probe IN LISTS probes)
  separate_arguments(probe)
  list(GET probe 1 name)
  list(GET probe 3 source)
  list(APPEND probe_names ${name})
  list(APPEND probe_sources ${source})
endforeach()
file(READ ${BUILD_DIR}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(objects "")
foreach(i RANGE ${last})
  string(JSON entry GET "${commands}" ${i})
  string(JSON file GET "${entry}" file)
  string(JSON command GET "${entry}" command)
  separate_arguments(arguments UNIX_COMMAND "${command}")
  list(FIND arguments "-o" at)
  math(EXPR at "${at} + 1")
  list(GET arguments ${at} built)
  list(APPEND objects ${built})
  list(FIND probe_sources ${file} probe)
  if(probe EQUAL -1)
    continue()
  endif()
  list(GET probe_names ${probe} name)
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" built "${built}")
  # The object and its dependency file (-MF <object>.d) both move.
  list(TRANSFORM arguments REPLACE "^${built}" "${OUTPUT_DIR}/${name}.o")
  set(command_${name} "${arguments}")
  string(JSON folder_${name} GET "${entry}" directory)
endforeach()

set(wrong "")
foreach(probe IN LISTS probes)
  separate_arguments(probe)
  list(GET probe 0 outcome)
  list(GET probe 1 name)
  list(GET probe 2 header)
  list(GET probe 3 source)
  set(advice "")
  list(LENGTH probe fields)
  if(fields GREATER 4)
    list(GET probe 4 advice)
  endif()
  set(climbing "")
  velkaro_climbing_includes(${source} "${system}" climbing)
  if(NOT command_${name})
    string(APPEND wrong "${name}: no compile command for ${source} in ${BUILD_DIR}\n")
    continue()
  endif()
  execute_process(COMMAND ${command_${name}} WORKING_DIRECTORY ${folder_${name}}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # g++: "<header>: No such file or directory"; clang: "'<header>' file not found".
  string(REGEX MATCH "${header}(: No such file or directory|' file not found)" missing "${output}")
  string(FIND "${climbing}" "${advice}" advised)
  if(outcome STREQUAL "builds" AND (climbing OR NOT status EQUAL 0))
    string(APPEND wrong "${name} should build with ${header}:\n${climbing}\n${output}\n")
  elseif(outcome STREQUAL "refused" AND (climbing OR status EQUAL 0 OR NOT missing))
    string(APPEND wrong "${name} should be refused ${header} by the compiler:\n${output}\n")
  elseif(outcome STREQUAL "climbs" AND (NOT climbing OR NOT status EQUAL 0 OR advised EQUAL -1))
    string(APPEND wrong "${name} should be refused ${header} by the include check alone, "
                        "which names ${advice} (check: ${climbing}):\n${output}\n")
  endif()
  message(STATUS "${name}: ${header} ${outcome}")
endforeach()

# Ninja lists every command that building an object takes, those of the
# targets it waits for included, whether or not they are out of date.
if(NOT EXISTS ${BUILD_DIR}/build.ninja)
  message(FATAL_ERROR "${BUILD_DIR} holds no build.ninja: configure it with -G Ninja")
endif()
foreach(object IN LISTS objects)
  execute_process(COMMAND ${NINJA} -t commands ${object} WORKING_DIRECTORY ${BUILD_DIR}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(FIND "${output}" "-P ${INCLUDE_CHECK}" checked)
  if(NOT status EQUAL 0)
    string(APPEND wrong "ninja -t commands ${object} failed:\n${output}\n")
  elseif(checked EQUAL -1)
    string(APPEND wrong "${object} does not wait for the include check\n")
  endif()
endforeach()
list(LENGTH objects count)
message(STATUS "asked whether each of ${count} objects waits for the include check")
if(wrong)
  message(FATAL_ERROR "${wrong}")
endif()
