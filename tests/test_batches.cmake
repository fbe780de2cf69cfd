# Read by CTest before a run: lists a suite program's cases and adds a test
# for each batch of at most knob_batch_size cases of one GoogleTest suite,
# run as one process, so that the program's start (an X server, GTK, the
# sanitizers' set-up) and its end (LeakSanitizer's scan) are paid once a
# batch rather than once a case. The long cases (long_tests.cmake) keep a
# test each, so that a parallel run still starts them first and ends
# together. GoogleTest names each failed case in a batch's output.
#
# Set by the file that includes this one: knob_program, knob_emulator (may
# be empty), knob_timeout, knob_environment (may be empty), knob_batch_size.
include(${CMAKE_CURRENT_LIST_DIR}/long_tests.cmake)

execute_process(COMMAND "${knob_program}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  # A test that fails says why, rather than a suite that silently has none.
  add_test("${knob_program}.lists_its_cases" "${knob_program}"
    --gtest_list_tests)
  return()
endif()

# Cases in the program's order, by suite: "Suite." lines, then indented case
# names, either maybe followed by a comment on the parameter.
set(suites)
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" key)
    list(APPEND suites "${suite}")
    set(cases_${key})
  elseif(line MATCHES "^  ([^ ]+)$" AND DEFINED suite)
    list(APPEND cases_${key} "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()

# A test of the cases in `filter` (GoogleTest's ":"-separated names).
function(knob_add_batch name cost filter)
  add_test("${name}" ${knob_emulator} "${knob_program}"
    "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES TIMEOUT ${knob_timeout}
    COST ${cost})
  if(knob_environment)
    set_tests_properties("${name}" PROPERTIES
      ENVIRONMENT "${knob_environment}")
  endif()
endfunction()

foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  set(batch)
  set(batches)
  foreach(case IN LISTS cases_${key})
    set(long_cost "")
    set(pairs ${knob_long_tests})
    while(pairs)
      list(POP_FRONT pairs pattern cost)
      if(case MATCHES "${pattern}")
        set(long_cost ${cost})
        break()
      endif()
    endwhile()
    if(long_cost)
      knob_add_batch("${case}" ${long_cost} "${case}")
    else()
      list(APPEND batch "${case}")
      list(LENGTH batch n)
      if(n EQUAL knob_batch_size)
        list(JOIN batch ":" filter)
        list(APPEND batches "${filter}")
        set(batch)
      endif()
    endif()
  endforeach()
  if(batch)
    list(JOIN batch ":" filter)
    list(APPEND batches "${filter}")
  endif()
  list(LENGTH batches count)
  set(i 0)
  foreach(filter IN LISTS batches)
    math(EXPR i "${i} + 1")
    if(count EQUAL 1)
      set(name "${suite}.*")
    else()
      set(name "${suite}.* (${i} of ${count})")
    endif()
    string(REPLACE ":" ";" cases "${filter}")
    list(LENGTH cases n)
    knob_add_batch("${name}" ${n} "${filter}")
  endforeach()
endforeach()
