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
refuse(splat_huge 1e30 "juice.splat.size must be above 0 and at most 4000" juice splat size)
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

# Positions and sizes of the playfield: each out of its range is refused, naming the field.
refuse(zone_negative_width -1e9
       "killZones[0].size[0] must be from 0.1 to 2000, is -1000000000" killZones 0 size 0)
refuse(zone_flat 0 "killZones[3].size[1] must be from 0.1 to 2000, is 0" killZones 3 size 1)
refuse(zone_far 5000 "killZones[1].position[0] must be from -1000 to 1000, is 5000"
       killZones 1 position 0)
refuse(spawner_far -2147483648
       "spawners[0].position[0] must be from -1000 to 1000, is -2147483648" spawners 0 position 0)
refuse(volley_point_far 1e6 "spawners[3].points[2][1] must be from -100 to 100, is 1000000"
       spawners 3 points 2 1)
refuse(cutter_deep -2147483648
       "cutters[2].position[1] must be from -1000 to 1000, is -2147483648" cutters 2 position 1)
refuse(cutter_track_huge 1e9 "cutters[0].width must be from 0.1 to 100, is 1000000000"
       cutters 0 width)
refuse(cutter_track_none 0 "cutters[1].width must be from 0.1 to 100, is 0" cutters 1 width)
refuse(camera_bottom_deep -2147483648
       "camera.playfieldBottom must be from -1000 to 1000, is -2147483648" camera playfieldBottom)
refuse(camera_far "[0.0, 1e30]" "camera.position[1] must be from -1000 to 1000, is 1e+30"
       camera position)
refuse(camera_narrow 0 "camera.fitWidth must be from 1 to 1000, is 0" camera fitWidth)
refuse(blade_huge 1e9 "cutterParts.bladeRadius must be from 0 to 100, is 1000000000"
       cutterParts bladeRadius)
refuse(zone_margin_negative -1 "cutterParts.zoneMargin must be from 0 to 100, is -1"
       cutterParts zoneMargin)
refuse(lock_text_negative -1 "roster.lockTextSize must be from 0.05 to 10, is -1"
       roster lockTextSize)
refuse(gravity_huge "[0.0, -1e9]" "physics.gravity[1] must be from -100 to 100, is -1000000000"
       physics gravity)
refuse(font_huge 1e30 "screens.fontSizes.title must be from 1 to 4000, is 1e+30"
       screens fontSizes title)
refuse(pop_up_inside_out "[-900.0, 820.0]" "screens.popUp.size[0] must be from 1 to 4000, is -900"
       screens popUp size)
refuse(money_rises_away 1e9 "screens.moneyEffect.rise must be from -4000 to 4000, is 1000000000"
       screens moneyEffect rise)
refuse(bar_far_down -5 "screens.topBar.top must be from 0 to 4000, is -5" screens topBar top)
# The ends of those ranges play.
plays(spawner_at_the_edge "[-1000.0, 1000.0]" spawners 0 position)
plays(zone_widest "[2000.0, 0.1]" killZones 0 size)
plays(camera_lowest -1000 camera playfieldBottom)
plays(cutter_shortest 0.1 cutters 0 width)

# warns(<name> <value> <warning> <path in the file>...): a copy with a field the game does not read
# still plays, and its first line names the field.
function(warns name value expected)
  string(JSON changed SET "${shipped}" ${ARGN} "${value}")
  set(file ${WORK}/${name}.json)
  file(WRITE ${file} "${changed}")
  execute_process(
    COMMAND ${SLICEFALL} --headless --save :memory: --frames 60 --data ${file}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE said TIMEOUT 30)
  string(FIND "${said}" "warning: ${file}: ${expected}\nslicefall: 60 frames in " at)
  if(NOT result EQUAL 0 OR NOT at EQUAL 0)
    string(APPEND failures "${name} (${result}) said\n  ${said}\nnot\n  ${expected}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()
warns(misspelt_camera 5 "camera.cameraX is not a field the game reads; it is ignored"
      camera cameraX)
warns(misspelt_zone "[1.0, 1.0]" "killZones[2].sise is not a field the game reads; it is ignored"
      killZones 2 sise)

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
