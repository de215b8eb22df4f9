# The bot's half hour on a fresh save must play exactly the recorded game: a change to the
# code's shape (moving files, new seams) must not change what a player gets.
#   cmake -DSLICEFALL=<binary> -DEXPECTED=<summary.json> -DWORK=<dir> -DSEED=<n> -P SummaryUnchanged.cmake
# After a change that means to alter the game, record the summaries again with the same command.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${SLICEFALL} --headless --autoplay --seconds 1800 --seed ${SEED} --save :memory:
          --summary-json ${WORK}/summary.json
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "seed ${SEED}: the run failed (${result}): ${errors}")
endif()
file(READ ${EXPECTED} expected)
file(READ ${WORK}/summary.json actual)
if(NOT expected STREQUAL actual)
  message(FATAL_ERROR "seed ${SEED}: the summary differs from the recorded one\n"
                      "recorded: ${expected}\nnow:      ${actual}")
endif()
message(STATUS "seed ${SEED}: the recorded summary, byte for byte")
