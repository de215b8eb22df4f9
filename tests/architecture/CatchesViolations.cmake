# Runs the layer check on the bad tree: it must fail with exactly the problems listed in
# violations/expected-problems.txt, in that order, so a rule that stops catching and a rule
# that starts blaming good code both show.
#   cmake -DCHECK=<LayerCheck.cmake> -DTREE=<violations> -P CatchesViolations.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${TREE} -DLAYERS=${TREE}/Layers.cmake
                        -DDOC=${TREE}/ARCHITECTURE.md -P ${CHECK}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(status EQUAL 0)
  message(FATAL_ERROR "the layer check passed the bad tree")
endif()
string(REPLACE "\n" ";" output_lines "${output}")
set(found "")
foreach(line IN LISTS output_lines)
  if(line MATCHES "^    (.+)$")
    list(APPEND found "${CMAKE_MATCH_1}")
  endif()
endforeach()
file(STRINGS ${TREE}/expected-problems.txt expected ENCODING UTF-8)
if(NOT found STREQUAL expected)
  list(JOIN expected "\n  " expected_text)
  list(JOIN found "\n  " found_text)
  message(FATAL_ERROR "the layer check found on the bad tree:\n  ${found_text}\nnot:\n  ${expected_text}")
endif()
list(LENGTH expected count)
message(STATUS "the layer check caught all ${count} problems of the bad tree and nothing else")
