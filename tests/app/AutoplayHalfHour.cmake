# Two identical half-hour bot runs on fresh saves: the bot gets through the first run's consent
# question and tutorials and on to level 4 or more, and the same seed plays the same game down
# to the byte.
#   cmake -DSLICEFALL=<binary> -DWORK=<dir> -P AutoplayHalfHour.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(run a b)
  execute_process(
    COMMAND ${SLICEFALL} --headless --autoplay --seconds 1800 --seed 1 --save ${WORK}/${run}.db
            --summary-json ${WORK}/${run}.json
    RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "run ${run} failed (${result}): ${errors}")
  endif()
  file(READ ${WORK}/${run}.json summary_${run})
endforeach()

# Money, levels and cutters of the second run must match the first exactly.
foreach(field money completedLevel activeCutterCount upgrades cutters)
  string(JSON a GET "${summary_a}" ${field})
  string(JSON b GET "${summary_b}" ${field})
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "the runs differ in ${field}:\n${a}\n${b}")
  endif()
endforeach()

foreach(step consentAnswered basicTutorial collectButtonTutorial)
  string(JSON done GET "${summary_a}" firstRun ${step})
  if(NOT done)
    message(FATAL_ERROR "the bot did not get through ${step}")
  endif()
endforeach()

string(JSON level GET "${summary_a}" completedLevel)
string(JSON cutters GET "${summary_a}" activeCutterCount)
if(level LESS 4 OR cutters LESS 2)
  message(FATAL_ERROR "the bot only got to level ${level} with ${cutters} cutters")
endif()
set(bought 0)
foreach(id SpeedMultiplexer EarningsMultiplexer FruitSpawnRate)
  string(JSON levels GET "${summary_a}" upgrades ${id})
  math(EXPR bought "${bought} + ${levels}")
endforeach()
string(JSON first GET "${summary_a}" cutters 0 upgrades)
foreach(id Speed Earnings MaxBalance)
  string(JSON levels GET "${first}" ${id})
  math(EXPR bought "${bought} + ${levels}")
endforeach()
if(bought LESS 3)
  message(FATAL_ERROR "the bot bought only ${bought} upgrades")
endif()
message(STATUS "level ${level}, ${cutters} cutters, ${bought} upgrades of the first cutter and the game")
