# The include check reads every C and C++ source and header, whatever its
# extension: a ".cc" source or a ".hpp" header whose include climbs out of its
# folder must not build any more than a ".cpp" or a ".h" does. This writes one
# file of each such name, each climbing out of its folder, into a folder of
# its own, and runs the check over it as the build runs it: the check must
# fail naming every file, and leave no stamp.
#   cmake -DOUTPUT_DIR=<folder> -DINCLUDE_CHECK=<file> -P CheckedNames.cmake
set(names a.c b.cc c.cp d.cxx e.cpp f.c++ g.C h.h i.hh j.hpp k.hxx l.h++ m.inl n.ipp o.tcc)
file(REMOVE_RECURSE ${OUTPUT_DIR})
foreach(name IN LISTS names)
  file(WRITE ${OUTPUT_DIR}/engine/inner/${name} "#include \"../../ui/UFBrowser.h\"\n")
endforeach()
set(stamp ${OUTPUT_DIR}/includes.checked)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${OUTPUT_DIR} -DFOLDERS=engine -DSYSTEM=
                        -DSTAMP=${stamp} -P ${INCLUDE_CHECK}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(wrong "")
if(status EQUAL 0)
  string(APPEND wrong "the check passed\n")
endif()
if(EXISTS ${stamp})
  string(APPEND wrong "the check left its stamp\n")
endif()
foreach(name IN LISTS names)
  string(FIND "${output}" "${OUTPUT_DIR}/engine/inner/${name}: #include" named)
  if(named EQUAL -1)
    string(APPEND wrong "the check did not name ${name}\n")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "${wrong}The check said:\n${output}")
endif()
list(LENGTH names count)
message(STATUS "the check refused each of ${count} names")
