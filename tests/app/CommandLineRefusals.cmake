# Run lengths and files the game cannot use are refused at once, in one short line that says
# what is accepted, before anything plays.
#   cmake -DSLICEFALL=<binary> -DWORK=<dir> -P CommandLineRefusals.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failures "")

# refuse(<first line of stderr> <arguments>...)
function(refuse expected)
  execute_process(
    COMMAND ${SLICEFALL} --headless --save :memory: ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE complaint TIMEOUT 20)
  string(REGEX REPLACE "\n.*" "" first "${complaint}")
  string(LENGTH "${complaint}" length)
  string(SUBSTRING "${ARGN}" 0 60 shown)
  if(result EQUAL 0 OR NOT result MATCHES "^[0-9]+$")
    string(APPEND failures "${shown}: not refused (${result})\n")
  elseif(NOT first STREQUAL expected)
    string(SUBSTRING "${complaint}" 0 400 complaint)
    string(APPEND failures "${shown}: said\n  ${complaint}\nnot\n  ${expected}\n")
  elseif(length GREATER 400)
    string(APPEND failures "${shown}: ${length} characters of complaint\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(seconds "--seconds: must be a number of seconds from 0 to 315360000 (ten years), not")
set(frames "--frames: must be a whole number of frames from 0 to 18921600000 (ten years), not")
refuse("${seconds} '1e19'" --seconds 1e19)
refuse("${seconds} '1e308'" --seconds 1e308)
refuse("${seconds} 'inf'" --seconds inf)
refuse("${seconds} 'nan'" --seconds nan)
refuse("${seconds} '-5'" --seconds -5)
refuse("${seconds} '315360001'" --seconds 315360001)
refuse("${seconds} 'soon'" --seconds soon)
refuse("${frames} '9223372036854775808'" --frames 9223372036854775808)
refuse("${frames} '18921600001'" --frames 18921600001)
refuse("${frames} '-1'" --frames -1)
refuse("${frames} '2.5'" --frames 2.5)

# A seed is a whole number of 64 bits, without a sign the parser would wrap.
set(seed "--seed: must be a whole number from 0 to 18446744073709551615, not")
refuse("${seed} '-1'" --seed -1)
refuse("${seed} '18446744073709551616'" --seed 18446744073709551616)
refuse("${seed} '99999999999999999999'" --seed 99999999999999999999)
refuse("${seed} '7x'" --seed 7x)
# Summary lines closer than this would never end a run; every number names its flag.
set(every "--summary-every: must be a number of seconds of at least 0.01, not")
refuse("${every} '1e-300'" --summary-every 1e-300 --frames 10)
refuse("${every} '0.009'" --summary-every 0.009 --frames 10)
refuse("${every} 'abc'" --summary-every abc)
refuse("${every} 'nan'" --summary-every nan)
set(offset "--clock-offset: must be a number of seconds within a century either way, not")
refuse("${offset} 'abc'" --clock-offset abc)
refuse("${offset} '-1e30'" --clock-offset -1e30)

# Near the longest one argument may be: shown by its start and its length.
string(REPEAT "9" 100000 long)
set(start "999999999999999999999999999999999999999999999999... (100000 bytes)")
refuse("${seconds} '${start}'" --seconds ${long})
refuse("${frames} '${start}'" --frames=${long})
refuse("The following argument was not expected: ${start}" ${long})
refuse("slicefall: /99999999999999999999999999999999999999999999999... (100001 bytes): cannot be opened"
       --data /${long})

# What was typed reaches the terminal with its control characters escaped.
string(ASCII 27 esc)
string(ASCII 7 bell)
refuse("The following argument was not expected: \\x1b]0;owned\\x07\\x1b[2J" "${esc}]0;owned${bell}${esc}[2J")
refuse("slicefall: /no\\x1b[31mfile\\n: cannot be opened" --data "/no${esc}[31mfile\n")

# Opening a FIFO would wait for a writer for ever; a device never ends.
execute_process(COMMAND mkfifo ${WORK}/fifo RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "mkfifo failed: ${made}")
endif()
refuse("slicefall: ${WORK}/fifo: is not a regular file" --data ${WORK}/fifo)
refuse("slicefall: ${WORK}/fifo: the input script is not a regular file" --input ${WORK}/fifo)
refuse("slicefall: /dev/zero: is not a regular file" --data /dev/zero)

# The longest runs are accepted: what stops them is the data file after the option.
refuse("slicefall: /dev/zero: is not a regular file" --seconds 315360000 --data /dev/zero)
refuse("slicefall: /dev/zero: is not a regular file" --frames 18921600000 --data /dev/zero)

# Short runs play their frames.
execute_process(COMMAND ${SLICEFALL} --headless --save :memory: --frames 60
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE said TIMEOUT 20)
if(NOT result EQUAL 0 OR NOT said MATCHES "^slicefall: 60 frames in ")
  string(APPEND failures "--frames 60: ${result} ${said}\n")
endif()
execute_process(COMMAND ${SLICEFALL} --headless --save :memory: --seconds 0.5
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE said TIMEOUT 20)
if(NOT result EQUAL 0 OR NOT said MATCHES "^slicefall: 30 frames in ")
  string(APPEND failures "--seconds 0.5: ${result} ${said}\n")
endif()

# A save path that names no file, or a file in a folder that does not exist, is refused in one
# line before anything is made; only the default save makes its own folders.
function(refuse_save expected save)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/xdg
            ${SLICEFALL} --headless --frames 1 --save "${save}"
    RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE complaint TIMEOUT 20)
  if(result EQUAL 0 OR NOT complaint STREQUAL "${expected}\n" OR EXISTS ${WORK}/xdg
     OR EXISTS ${WORK}/missing)
    string(APPEND failures "--save '${save}' (${result}) said\n  ${complaint}\nnot\n  ${expected}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()
refuse_save("slicefall: --save must name a save file (or :memory:), not ''" "")
refuse_save("slicefall: the folder '${WORK}/missing/deeper' of the save '${WORK}/missing/deeper/save.db' does not exist; create it first"
            ${WORK}/missing/deeper/save.db)
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/xdg
                        ${SLICEFALL} --headless --frames 1
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE said TIMEOUT 20)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/xdg/slicefall/save.db)
  string(APPEND failures "the default save was not made under XDG_DATA_HOME: ${result} ${said}\n")
endif()

# The ends of those ranges play.
execute_process(COMMAND ${SLICEFALL} --headless --save :memory: --frames 10 --summary-every 0.01
                        --seed 18446744073709551615 --clock-offset -3153600000
                RESULT_VARIABLE result OUTPUT_VARIABLE lines ERROR_QUIET TIMEOUT 20)
string(REGEX MATCHALL "\"frames\":" summaries "${lines}")
list(LENGTH summaries count)
if(NOT result EQUAL 0 OR NOT count EQUAL 11)
  string(APPEND failures "--summary-every 0.01 over 10 frames: ${result}, ${count} summaries\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
