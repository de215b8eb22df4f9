# The bot's half hour on a fresh save, once as the game runs and once with the UI laid out
# every frame as well (SLICEFALL_LAYOUT_EVERY_FRAME): laying out only on change must play the
# same game and leave the same last picture, byte for byte.
#   cmake -DSLICEFALL=<binary> -DWORK=<dir> -DSEED=<n> -P LayoutOnChange.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(run on-change every-frame)
  set(env_args "")
  if(run STREQUAL "every-frame")
    set(env_args SLICEFALL_LAYOUT_EVERY_FRAME=1)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${env_args} ${SLICEFALL} --headless --autoplay
            --seconds 1800 --seed ${SEED} --save :memory: --summary-json ${WORK}/${run}.json
            --screenshot ${WORK}/${run}.png
    RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "run ${run} failed (${result}): ${errors}")
  endif()
endforeach()

foreach(file json png)
  file(SHA256 ${WORK}/on-change.${file} on_change)
  file(SHA256 ${WORK}/every-frame.${file} every_frame)
  if(NOT on_change STREQUAL every_frame)
    message(FATAL_ERROR "seed ${SEED}: the ${file} differs with layout every frame "
                        "(${WORK}/on-change.${file}, ${WORK}/every-frame.${file})")
  endif()
endforeach()
file(READ ${WORK}/on-change.json summary)
string(JSON frames GET "${summary}" frames)
message(STATUS "seed ${SEED}: the same summary and picture after ${frames} frames")
