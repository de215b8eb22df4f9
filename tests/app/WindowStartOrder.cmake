# The window's first frame is on screen before the game's own start-up work: with --verbose the
# log shows it before the data check (both scenes built once) and before the ads and the scenes
# are set up, while the save, which a second game must find held, is opened before any window.
#   cmake -DXVFB_RUN=<xvfb-run> -DSLICEFALL=<binary> -DWORK=<dir> -P WindowStartOrder.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1080x1920x24" ${SLICEFALL} --verbose --frames 3
          --save ${WORK}/save.db
  RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE printed TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the window run failed (${result}):\n${printed}")
endif()
if(NOT EXISTS ${WORK}/save.db)
  message(FATAL_ERROR "the window run left no save:\n${printed}")
endif()
set(previous -1)
set(previous_line "the start")
foreach(line "First frame on screen" "Window open: " "Game data checked" "Simulated ads: ")
  string(FIND "${printed}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${line}\" was not logged:\n${printed}")
  endif()
  if(NOT at GREATER previous)
    message(FATAL_ERROR "\"${line}\" came before \"${previous_line}\":\n${printed}")
  endif()
  set(previous ${at})
  set(previous_line "${line}")
endforeach()
