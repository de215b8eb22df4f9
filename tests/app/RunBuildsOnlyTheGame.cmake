# `make run` builds the game alone: its one build command names only the game's target, and
# what that target needs is no test, benchmark or tool. The tests and benchmarks are left to
# `make test` and `make bench`.
#   cmake -DSOURCE=<source dir> -DBUILD=<ninja build dir> -P RunBuildsOnlyTheGame.cmake
cmake_minimum_required(VERSION 3.25)

# The commands `make run` would run, without running them; an outer make's flags stay out.
execute_process(COMMAND env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory -n run
                WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE result OUTPUT_VARIABLE commands
                ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "make -n run failed (${result}): ${errors}")
endif()
string(REGEX MATCHALL "cmake --build[^\n]*" builds "${commands}")
list(LENGTH builds count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "make run should build once, not ${count} times:\n${commands}")
endif()
if(NOT builds MATCHES "--target ([^\n]+)$")
  message(FATAL_ERROR "make run builds every target: ${builds}")
endif()
string(REPLACE " " ";" targets "${CMAKE_MATCH_1}")
if(NOT targets STREQUAL "slicefall")
  message(FATAL_ERROR "make run should build the game's target alone, not: ${targets}")
endif()

# Every command of a build from nothing, once for the game's target and once for everything,
# whatever this build folder already holds.
execute_process(COMMAND ninja -C ${BUILD} -t commands ${targets}
                RESULT_VARIABLE result OUTPUT_VARIABLE game ERROR_VARIABLE errors)
execute_process(COMMAND ninja -C ${BUILD} -t commands all
                RESULT_VARIABLE result_all OUTPUT_VARIABLE everything)
if(NOT result EQUAL 0 OR NOT result_all EQUAL 0)
  message(FATAL_ERROR "ninja -t commands failed: ${errors}")
endif()
# Sources and outputs of the tests, benchmarks and tools, and the libraries only they link.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" source_pattern "${SOURCE}")
set(not_the_game "${source_pattern}/(tests|bench|tools)/|-o (tests|bench|tools)/|gtest|benchmark")
if(NOT everything MATCHES "${not_the_game}")
  message(FATAL_ERROR "a full build shows no tests or benchmarks; this check sees nothing")
endif()
if(NOT game MATCHES "-o src/app/slicefall ")
  message(FATAL_ERROR "the game's target does not link the game:\n${game}")
endif()
# The one tool the game does need: slicefall-atlas lays out its art.
string(REGEX REPLACE "[^\n]*(${source_pattern}/tools/atlas/|-o tools/atlas/)[^\n]*" "" game "${game}")
string(REGEX MATCHALL "[^\n]*(${not_the_game})[^\n]*" extra "${game}")
if(extra)
  list(GET extra 0 first)
  message(FATAL_ERROR "make run would also build what the game does not need, first:\n${first}")
endif()
