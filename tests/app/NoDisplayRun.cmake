# A plain start without a display, as `make run` does it from the source folder: one line on the
# terminal, the bot plays so the picture shows the game, and the picture, the summary and a
# throw-away save land in the build folder, not in the source tree or the player's data folder.
#   cmake -DSLICEFALL=<binary> -DSOURCE=<source dir> -DBUILD=<build dir> -DWORK=<dir>
#         -P NoDisplayRun.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK} ${BUILD}/no-display)
file(MAKE_DIRECTORY ${WORK}/home)

# The source tree without build folders, before and after.
function(source_files out)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SOURCE} ${SOURCE}/*)
  list(FILTER files EXCLUDE REGEX "^(build|\\.git)/")
  set(${out} "${files}" PARENT_SCOPE)
endfunction()
source_files(before)

execute_process(
  COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR
          -u XDG_DATA_HOME HOME=${WORK}/home ${SLICEFALL}
  WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE result OUTPUT_VARIABLE printed
  ERROR_VARIABLE printed)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the run failed (${result}):\n${printed}")
endif()
string(REGEX MATCHALL "[^\n]*\n" lines "${printed}")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${count} lines printed, not one:\n${printed}")
endif()
message(STATUS "printed: ${printed}")

# The line says where everything went, and it is there.
file(RELATIVE_PATH build_from_source ${SOURCE} ${BUILD})
foreach(what "picture|slicefall-screenshot.png" "summary|summary.json" "save|save.db")
  string(REPLACE "|" ";" parts "${what}")
  list(GET parts 0 word)
  list(GET parts 1 name)
  set(path ${BUILD}/no-display/${name})
  if(NOT printed MATCHES "${word} ${build_from_source}/no-display/${name}")
    message(FATAL_ERROR "the line does not name ${path}:\n${printed}")
  endif()
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} was not written")
  endif()
endforeach()

# The bot got past the consent question and the game launched fruit.
file(READ ${BUILD}/no-display/summary.json summary)
string(JSON scene GET "${summary}" scene)
string(JSON consent GET "${summary}" firstRun consentAnswered)
string(JSON launched GET "${summary}" fruitLaunched)
if(NOT scene STREQUAL "Main" OR NOT consent OR NOT launched GREATER 0)
  message(FATAL_ERROR "the run shows no play: scene ${scene}, consent ${consent}, "
                      "fruit launched ${launched}")
endif()

source_files(after)
list(REMOVE_ITEM after ${before})
if(after)
  message(FATAL_ERROR "written into the source tree: ${after}")
endif()
file(GLOB_RECURSE home LIST_DIRECTORIES false ${WORK}/home/*)
if(home)
  message(FATAL_ERROR "written into the player's data folder: ${home}")
endif()
