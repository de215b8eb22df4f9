# Pictures of a first run in the real window under a virtual display, for a person to look at:
# the consent question, the tutorial's message over the dimmed screen, the hand on the first
# cutter, and the dimmed screen around the full cutter's collect button.
#   cmake -DXVFB_RUN=<xvfb-run> -DSLICEFALL=<binary> -DINPUT=<input dir> -DWORK=<dir> -P ...
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(shots
  "consent|1.0|none"
  "tutorial-message|2.0|consent_yes.txt"
  "tutorial-hand|2.6|first_cutter_tap.txt"
  "collect-tutorial|40|basic_tutorial.txt")
foreach(shot ${shots})
  string(REPLACE "|" ";" parts "${shot}")
  list(GET parts 0 name)
  list(GET parts 1 seconds)
  list(GET parts 2 input)
  set(args --save :memory: --seconds ${seconds} --screenshot ${WORK}/${name}.png)
  if(NOT input STREQUAL "none")
    list(APPEND args --input ${INPUT}/${input})
  endif()
  execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1080x1920x24" ${SLICEFALL} ${args}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0 OR out MATCHES "no window|no display" OR NOT EXISTS ${WORK}/${name}.png)
    message(FATAL_ERROR "${name}: ${result}\n${out}\n${err}")
  endif()
endforeach()
message(STATUS "screenshots in ${WORK}")
