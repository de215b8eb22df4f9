# Warnings and sanitizers for every target of ours, set once here.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
                    -Wcast-align -Wimplicit-fallthrough)
if(SLICEFALL_WERROR)
  add_compile_options(-Werror)
endif()
# float-cast-overflow is named because g++ leaves it out of "undefined" (clang++ has it in).
# Tests run several times slower under the sanitizers, so their time limits grow to match.
set(SLICEFALL_TIMEOUT_SCALE 1)
if(SLICEFALL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  set(SLICEFALL_TIMEOUT_SCALE 6)
endif()
# Fuzzing needs coverage in every library of ours, not only in the harnesses. clang++ 14
# cannot emit a coroutine with both coverage and UBSan's function-type check ("Cannot
# represent a difference across sections"), so that one check is left to the test builds.
if(SLICEFALL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SLICEFALL_FUZZ needs clang++ (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()
function(slicefall_test_timeout test seconds)
  math(EXPR _limit "${seconds} * ${SLICEFALL_TIMEOUT_SCALE}")
  set_tests_properties(${test} PROPERTIES TIMEOUT ${_limit})
endfunction()

# One library per module folder: every .cpp in it, the modules it uses linked publicly (a folder
# of headers only gives an interface library). Includes are written from src/, but a module's
# include path holds only its own headers, staged under their src/ names, and through its uses
# theirs: including a module it does not reach by its uses fails to compile.
#   slicefall_module(<target> <folder under src> [USES <targets>...] [PRIVATE_USES <targets>...])
function(slicefall_module target folder)
  cmake_parse_arguments(PARSE_ARGV 2 M "" "" "USES;PRIVATE_USES")
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  # Links, not copies, so an edited header is seen at once; the headers of a module nested in
  # this folder stay out.
  set(_stage ${CMAKE_BINARY_DIR}/module-include/${target})
  file(REMOVE_RECURSE ${_stage})
  file(MAKE_DIRECTORY ${_stage}/${folder})
  foreach(_header IN LISTS _headers)
    get_filename_component(_name ${_header} NAME)
    file(CREATE_LINK ${_header} ${_stage}/${folder}/${_name} SYMBOLIC)
  endforeach()
  if(_sources)
    add_library(${target} STATIC ${_sources})
    target_include_directories(${target} PUBLIC ${_stage})
    target_link_libraries(${target} PUBLIC ${M_USES} PRIVATE ${M_PRIVATE_USES})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${_stage})
    target_link_libraries(${target} INTERFACE ${M_USES})
  endif()
endfunction()
