# A module's include path reaches its own headers and its uses' and nothing else: engine/data
# (which uses core) compiles with core's headers and cannot find the scene's.
#   cmake -DCXX=<compiler> -DINCLUDES=<dir|dir|...> -DWORK=<folder> -P IncludePath.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" includes "${INCLUDES}")
# The compiler's own folder, named by the libraries found there, stays where the compiler puts it.
list(REMOVE_ITEM includes /usr/include)
list(TRANSFORM includes PREPEND -I)
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/reached.cpp "#include \"engine/data/DataFile.h\"\n#include \"engine/core/Log.h\"\n")
file(WRITE ${WORK}/unreached.cpp "#include \"engine/scene/Engine.h\"\n")
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${includes} reached.cpp
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "engine/data's own headers and core's did not compile on its path:\n${errors}")
endif()
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${includes} unreached.cpp
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(status EQUAL 0)
  message(FATAL_ERROR "engine/data's include path reaches engine/scene, which it does not use")
endif()
if(NOT errors MATCHES "engine/scene/Engine.h")
  message(FATAL_ERROR "engine/scene/Engine.h failed for another reason than not being found:\n${errors}")
endif()
message(STATUS "engine/data reaches its own headers and core's, not the scene's")
