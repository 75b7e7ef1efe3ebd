# Lists the tests of the test program PROGRAM twice and fails when the two
# lists differ, with the lines of each list that the other lacks.
#   cmake -DPROGRAM=<test program> -P ListTwice.cmake

# The lines of the program's list of tests, into the variable Var.
function(list_tests var)
  execute_process(COMMAND ${PROGRAM} --gtest_list_tests
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR listing STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests ended with ${status}:\n${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()

list_tests(first)
list_tests(second)
if(NOT first STREQUAL second)
  set(only_first ${first})
  list(REMOVE_ITEM only_first ${second})
  set(only_second ${second})
  list(REMOVE_ITEM only_second ${first})
  list(JOIN only_first "\n  " only_first)
  list(JOIN only_second "\n  " only_second)
  message(FATAL_ERROR "Test names that change from run to run: the first run of ${PROGRAM} "
                      "listed\n  ${only_first}\nand the second in their place\n  ${only_second}\n")
endif()
