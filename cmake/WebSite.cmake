# The page: the game as slicefall.js + slicefall.wasm, its packed files, and web/ (page,
# manifest, icons, service worker) in build/web, ready for any static host.
set(SLICEFALL_SITE ${CMAKE_SOURCE_DIR}/build/web)

# What goes into the page's file system, as <path in the tree>@<path in the page>. Generated
# assets under the build folder join this list the same way.
set(SLICEFALL_WEB_PACK
  ${CMAKE_SOURCE_DIR}/data/game.json@/data/game.json
  ${CMAKE_SOURCE_DIR}/data/fonts/DejaVuSans.ttf@/data/fonts/DejaVuSans.ttf)

add_executable(slicefall_web WebMain.cpp)
target_link_libraries(slicefall_web PRIVATE slicefall_app_setup)
set_target_properties(slicefall_web PROPERTIES OUTPUT_NAME slicefall SUFFIX ".js"
                                               RUNTIME_OUTPUT_DIRECTORY ${SLICEFALL_SITE})
set(_pack_flags)
set(_pack_files)
foreach(_entry IN LISTS SLICEFALL_WEB_PACK)
  list(APPEND _pack_flags "SHELL:--preload-file ${_entry}")
  string(REGEX REPLACE "@.*$" "" _file "${_entry}")
  list(APPEND _pack_files ${_file})
endforeach()
# The generated art and font go in as their folder: the sheets' names hold an '@'.
list(APPEND _pack_flags "SHELL:--preload-file ${SLICEFALL_ASSETS_DIR}@/assets")
set_property(TARGET slicefall_web APPEND PROPERTY LINK_DEPENDS ${_pack_files}
                                                           ${SLICEFALL_GENERATED_ASSETS})
# SDL's browser audio calls these runtime helpers, which the link keeps only when asked; a
# response file carries their '$' past CMake's and the shell's quoting.
set(_runtime_helpers ${CMAKE_CURRENT_BINARY_DIR}/runtime-helpers.rsp)
file(WRITE ${_runtime_helpers} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
target_link_options(slicefall_web PRIVATE ${_pack_flags}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_slicefall_frames,_slicefall_step_milliseconds,_slicefall_save_now,_slicefall_stop -sEXPORTED_RUNTIME_METHODS=ccall
  -sMIN_WEBGL_VERSION=1 @${_runtime_helpers})

# The page around the canvas, and the icons drawn from the one authored picture.
set(_web ${CMAKE_SOURCE_DIR}/web)
set(_site_files index.html game-tab.js save-transfer.js manifest.webmanifest icon.svg)
set(_site_outputs)
foreach(_file IN LISTS _site_files)
  add_custom_command(OUTPUT ${SLICEFALL_SITE}/${_file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${_web}/${_file} ${SLICEFALL_SITE}/${_file}
                     DEPENDS ${_web}/${_file})
  list(APPEND _site_outputs ${SLICEFALL_SITE}/${_file})
endforeach()
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
foreach(_size 192 512)
  add_custom_command(OUTPUT ${SLICEFALL_SITE}/icon-${_size}.png
                     COMMAND ${RSVG_CONVERT} -w ${_size} -h ${_size} -o ${SLICEFALL_SITE}/icon-${_size}.png ${_web}/icon.svg
                     DEPENDS ${_web}/icon.svg)
  list(APPEND _site_outputs ${SLICEFALL_SITE}/icon-${_size}.png)
endforeach()
add_custom_target(slicefall_site ALL DEPENDS ${_site_outputs})

# The service worker names every file of this build and a version made from their contents, so
# a new build replaces the cache of the last one; then each file that compresses gets the brotli
# and gzip twins a host sends in its place. Any file of the site changing makes both again.
find_program(BROTLI brotli REQUIRED)
find_program(GZIP gzip REQUIRED)
set(_compressed ${_site_files} slicefall.js slicefall.wasm slicefall.data sw.js)
set(_twins)
foreach(_file IN LISTS _compressed)
  list(APPEND _twins ${SLICEFALL_SITE}/${_file}.br ${SLICEFALL_SITE}/${_file}.gz)
endforeach()
string(REPLACE ";" "," _compressed_arg "${_compressed}")
add_custom_command(OUTPUT ${SLICEFALL_SITE}/sw.js ${_twins}
                   COMMAND ${CMAKE_COMMAND} -DSITE=${SLICEFALL_SITE} -DTEMPLATE=${_web}/sw.js
                           -P ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
                   COMMAND ${CMAKE_COMMAND} -DSITE=${SLICEFALL_SITE} -DFILES=${_compressed_arg}
                           -DBROTLI=${BROTLI} -DGZIP=${GZIP}
                           -P ${CMAKE_SOURCE_DIR}/cmake/WebCompress.cmake
                   DEPENDS slicefall_web ${_site_outputs} ${_web}/sw.js
                           ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
                           ${CMAKE_SOURCE_DIR}/cmake/WebCompress.cmake
                   VERBATIM)
add_custom_target(slicefall_site_served ALL DEPENDS ${SLICEFALL_SITE}/sw.js ${_twins})
add_dependencies(slicefall_web slicefall_site slicefall_assets)
