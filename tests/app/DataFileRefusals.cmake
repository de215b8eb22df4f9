# Copies of the shipped data file with one field out of what the game can play with: each stops
# start-up with its one line naming the file and the field, and nothing plays.
#   cmake -DSLICEFALL=<binary> -DDATA=<data/game.json> -DWORK=<dir> -P DataFileRefusals.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${DATA} shipped)
set(failures "")

# refuse(<name> <value> <what the line says after the file's name> <path in the file>...)
function(refuse name value expected)
  string(JSON broken SET "${shipped}" ${ARGN} "${value}")
  set(file ${WORK}/${name}.json)
  file(WRITE ${file} "${broken}")
  execute_process(
    COMMAND ${SLICEFALL} --headless --save :memory: --frames 60 --data ${file}
    RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE complaint TIMEOUT 30)
  if(NOT complaint STREQUAL "slicefall: ${file}: ${expected}\n" OR NOT result EQUAL 1
     OR NOT printed STREQUAL "")
    string(SUBSTRING "${complaint}" 0 400 complaint)
    string(APPEND failures "${name} (${result}) said\n  ${complaint}\nnot\n  ${expected}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# plays(<name> <value> <path in the file>...): a copy changed within the ranges still plays.
function(plays name value)
  string(JSON changed SET "${shipped}" ${ARGN} "${value}")
  set(file ${WORK}/${name}.json)
  file(WRITE ${file} "${changed}")
  execute_process(
    COMMAND ${SLICEFALL} --headless --save :memory: --frames 60 --data ${file}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE said TIMEOUT 30)
  if(NOT result EQUAL 0 OR NOT said MATCHES "^slicefall: 60 frames in [^\n]*\n$")
    string(APPEND failures "${name} (${result}) did not play:\n  ${said}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(levels valueAndLockDetailses)
# The ends of the ranges are in them.
plays(as_shipped 1.0 globalProperties 0 ${levels} 0 value)
plays(slowest 0.1 globalProperties 0 ${levels} 0 value)
plays(least_earnings 1 cutters 0 properties 1 ${levels} 0 value)
plays(biggest_balance 1000000000 cutters 5 properties 2 _maxValue)
string(REPEAT "[0.0, 0.0], " 31 points)
plays(volley_32 "[${points}[0.0, 0.0]]" spawners 3 points)
plays(burst_50 "[3, 50]" spawners 2 multiple minAndMaxCount)

# Game time stops at 0 while fruit keep coming.
refuse(speed_zero 0
       "globalProperties[0].${levels}[0].value must be from 0.1 to 4 for SpeedMultiplexer, is 0"
       globalProperties 0 ${levels} 0 value)
refuse(speed_negative -1
       "globalProperties[0].${levels}[0].value must be from 0.1 to 4 for SpeedMultiplexer, is -1"
       globalProperties 0 ${levels} 0 value)
refuse(speed_max 100
       "globalProperties[0]._maxValue must be from 0.1 to 4 for SpeedMultiplexer, is 100"
       globalProperties 0 _maxValue)
# Levels 12 on fall by the last step: 0.5 at 12, 0 at 13.
refuse(speed_falls 1.0
       "globalProperties[0].${levels} reach 0 at level 13 when extended by their last step; SpeedMultiplexer must stay from 0.1 to 4"
       globalProperties 0 ${levels} 11 value)
refuse(income_zero 0
       "globalProperties[1].${levels}[0].value must be from 0.1 to 1000 for EarningsMultiplexer, is 0"
       globalProperties 1 ${levels} 0 value)
refuse(no_fruit_rate 0
       "globalProperties[2].${levels}[0].value must be from 0.1 to 20 for FruitSpawnRate, is 0"
       globalProperties 2 ${levels} 0 value)
refuse(blade_still 0
       "cutters[0].properties[0].${levels}[0].value must be from 0.1 to 60 for Speed, is 0"
       cutters 0 properties 0 ${levels} 0 value)
# Beyond what an int holds.
refuse(earnings_huge 3e38
       "cutters[0].properties[1].${levels}[0].value must be from 1 to 100000000 for Earnings, is 3e+38"
       cutters 0 properties 1 ${levels} 0 value)
refuse(max_balance_huge 3e9
       "cutters[3].properties[2].${levels}[4].value must be from 1 to 1000000000 for MaxBalance, is 3000000000"
       cutters 3 properties 2 ${levels} 4 value)
refuse(max_balance_max 1e10
       "cutters[5].properties[2]._maxValue must be from 1 to 1000000000 for MaxBalance, is 10000000000"
       cutters 5 properties 2 _maxValue)

# Spawners: none at all, a volley too big to end, bursts too long.
refuse(no_spawners "[]" "spawners must hold at least one spawner" spawners)
string(REPEAT "[0.0, 0.0], " 99999 points)
refuse(volley_huge "[${points}[0.0, 0.0]]"
       "spawners[3].points must hold at most 32 points, holds 100000" spawners 3 points)
refuse(burst_long "[3, 100000]"
       "spawners[2].multiple.minAndMaxCount must be [min, max] with max at most 50"
       spawners 2 multiple minAndMaxCount)
refuse(burst_slow "[0.25, 1e9]"
       "spawners[2].multiple.continuesTimeInterval must be [min, max] with max at most 10 seconds"
       spawners 2 multiple continuesTimeInterval)

# The feedback and the sounds are data too.
refuse(press_grows 1.5 "juice.buttonPress.scale must be above 0 and at most 1" juice buttonPress scale)
refuse(spray_none 0 "juice.cutSpray.count must be from 1 to 200" juice cutSpray count)
refuse(confetti_grey "[]" "juice.levelCelebration.colors must hold at least one colour"
       juice levelCelebration colors)
refuse(cut_hum "\"hum\"" "sounds.cut.wave must be one of sine, square, triangle, saw, noise"
       sounds cut wave)
refuse(cut_loud 2 "sounds.cut.volume must be from 0 to 1" sounds cut volume)
refuse(cut_no_voice 0 "sounds.cut.voices must be from 1 to 16" sounds cut voices)
refuse(music_silent "[]" "sounds.music.sections must hold 1 to 32 entries" sounds music sections)
refuse(music_lost_part "[[0, 0], [9, 0]]" "sounds.music.form[1][0] must name one of the sections, from 0"
       sounds music form)
refuse(music_ragged "[1, 2]" "sounds.music.sections[0].steps must hold one length for each note"
       sounds music sections 0 steps)

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
