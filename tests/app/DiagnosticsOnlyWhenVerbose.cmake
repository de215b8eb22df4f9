# The log's diagnostic lines stay off the terminal unless asked for: "Clicked" (the bot taps the
# first cutter in the first run's lesson) and "Seconds = N" (the time away, at a start on a save
# that was played before) show with --verbose only.
#   cmake -DSLICEFALL=<binary> -DWORK=<dir> -P DiagnosticsOnlyWhenVerbose.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Prints of a first run and of the start after it, on a fresh save of their own.
function(play_twice name)
  set(out "")
  foreach(run first again)
    execute_process(
      COMMAND ${SLICEFALL} --headless --autoplay --seconds 30 --seed 1 --save ${WORK}/${name}.db
              --summary-json ${WORK}/${name}-${run}.json ${ARGN}
      RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE printed)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${name} ${run} failed (${result}):\n${printed}")
    endif()
    string(APPEND out "${printed}")
  endforeach()
  set(${name} "${out}" PARENT_SCOPE)
endfunction()

play_twice(quiet)
play_twice(verbose --verbose)
foreach(line "Clicked" "Seconds = ")
  if(quiet MATCHES "${line}")
    message(FATAL_ERROR "without --verbose \"${line}\" was shown:\n${quiet}")
  endif()
  if(NOT verbose MATCHES "${line}")
    message(FATAL_ERROR "with --verbose \"${line}\" was not shown:\n${verbose}")
  endif()
endforeach()
