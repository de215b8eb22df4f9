# The browser build (the `web` preset): Emscripten's tool chain, the libraries that
# scripts/web-deps.sh builds from Debian's sources, and the machine's header-only packages.
set(SLICEFALL_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps/prefix)
if(NOT EXISTS ${SLICEFALL_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "no browser libraries in ${SLICEFALL_WEB_DEPS}: run scripts/install-deps.sh --web")
endif()
list(APPEND CMAKE_PREFIX_PATH ${SLICEFALL_WEB_DEPS})
# Emscripten's own SDL2 package stands for a port that cannot be fetched here.
set(SDL2_DIR ${SLICEFALL_WEB_DEPS}/lib/cmake/SDL2 CACHE PATH "" FORCE)
list(APPEND CMAKE_FIND_ROOT_PATH ${SLICEFALL_WEB_DEPS})
# Header-only, so the machine's own copies serve the browser build too; each through a folder of
# its own, as /usr/include itself would put the machine's C library before the browser's.
set(_header_only ${CMAKE_BINARY_DIR}/header-only)
foreach(_folder nlohmann CLI fast_float fmt)
  if(NOT EXISTS /usr/include/${_folder})
    message(FATAL_ERROR "no /usr/include/${_folder}: run scripts/install-deps.sh --web")
  endif()
  file(MAKE_DIRECTORY ${_header_only})
  file(CREATE_LINK /usr/include/${_folder} ${_header_only}/${_folder} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${_header_only})
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${_header_only})
add_library(FastFloat::fast_float INTERFACE IMPORTED GLOBAL)
target_include_directories(FastFloat::fast_float SYSTEM INTERFACE ${_header_only})
add_library(fmt::fmt-header-only INTERFACE IMPORTED GLOBAL)
target_include_directories(fmt::fmt-header-only SYSTEM INTERFACE ${_header_only})
target_compile_definitions(fmt::fmt-header-only INTERFACE FMT_HEADER_ONLY=1)

include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A routine resumes the one awaiting it by a tail call (symmetric transfer).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Only those: Emscripten's clang 14 turns an ordinary call in tail position into a tail call even
# when it passes a struct by value, whose copy lives in the caller's frame, which the tail call
# has already given back; the callee's own frame then overwrites it (a box's colour came out as
# its corners). The routines' resumes are required tail calls and stay.
add_compile_options(-fno-optimize-sibling-calls)

# The game reports bad data and saves by exceptions, so the browser build keeps them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The libraries are built static only, so their packages name static targets; the modules use the
# usual names.
set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)
foreach(_package SDL2_ttf SDL2_image SDL2_mixer)
  find_package(${_package} CONFIG REQUIRED)
  if(NOT TARGET ${_package}::${_package})
    add_library(${_package}::${_package} ALIAS ${_package}::${_package}-static)
  endif()
endforeach()
