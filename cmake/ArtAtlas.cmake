# The game's pictures: every SVG of data/art/ laid out on one sheet, drawn by rsvg-convert at 1x
# and 2x, with an index of where each sprite sits, plus the game font. Everything generated for
# the game to load is listed in SLICEFALL_GENERATED_ASSETS, in SLICEFALL_ASSETS_DIR.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
# The game's font, from Debian's fonts-dosis.
set(SLICEFALL_GAME_FONT /usr/share/fonts/opentype/dosis/Dosis-Bold.otf)
if(NOT EXISTS ${SLICEFALL_GAME_FONT})
  message(FATAL_ERROR "The game font ${SLICEFALL_GAME_FONT} is missing: run scripts/install-deps.sh")
endif()

set(SLICEFALL_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
file(GLOB _art_svgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/art/*.svg)
list(SORT _art_svgs)
set(_sheet ${SLICEFALL_ASSETS_DIR}/atlas.svg)
set(_index ${SLICEFALL_ASSETS_DIR}/atlas.json)
set(_png1 ${SLICEFALL_ASSETS_DIR}/atlas@1x.png)
set(_png2 ${SLICEFALL_ASSETS_DIR}/atlas@2x.png)
set(_font ${SLICEFALL_ASSETS_DIR}/GameFont.otf)

# The layout is tools/atlas's slicefall-atlas. The browser build's compiler makes nothing this
# machine runs, so there the machine's own compiler builds the tool.
if(EMSCRIPTEN)
  find_program(SLICEFALL_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
  set(_atlas_tool ${CMAKE_BINARY_DIR}/host/slicefall-atlas)
  set(_atlas_sources ${CMAKE_SOURCE_DIR}/tools/atlas/AtlasLayout.cpp
                     ${CMAKE_SOURCE_DIR}/tools/atlas/slicefall_atlas.cpp
                     ${CMAKE_SOURCE_DIR}/src/engine/core/NumberText.cpp)
  add_custom_command(
    OUTPUT ${_atlas_tool}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${SLICEFALL_HOST_CXX} -std=c++20 -O2 -DFMT_HEADER_ONLY=1 -I${CMAKE_SOURCE_DIR}/src
            -I${CMAKE_SOURCE_DIR}/tools -o ${_atlas_tool} ${_atlas_sources}
    DEPENDS ${_atlas_sources} ${CMAKE_SOURCE_DIR}/tools/atlas/AtlasLayout.h
            ${CMAKE_SOURCE_DIR}/src/engine/core/NumberText.h
    COMMENT "Building the atlas layout tool for this machine" VERBATIM)
else()
  set(_atlas_tool slicefall-atlas)
endif()
add_custom_command(
  OUTPUT ${_sheet} ${_index}
  COMMAND ${_atlas_tool} ${_sheet} ${_index} ${_art_svgs}
  DEPENDS ${_art_svgs} ${_atlas_tool}
  COMMENT "Laying out the art atlas" VERBATIM)
add_custom_command(
  OUTPUT ${_png1} ${_png2}
  COMMAND ${RSVG_CONVERT} --zoom 1 --format png --output ${_png1} ${_sheet}
  COMMAND ${RSVG_CONVERT} --zoom 2 --format png --output ${_png2} ${_sheet}
  DEPENDS ${_sheet}
  COMMENT "Drawing the art atlas at 1x and 2x" VERBATIM)
add_custom_command(
  OUTPUT ${_font}
  COMMAND ${CMAKE_COMMAND} -E copy ${SLICEFALL_GAME_FONT} ${_font}
  DEPENDS ${SLICEFALL_GAME_FONT} VERBATIM)

set(SLICEFALL_GENERATED_ASSETS ${_index} ${_png1} ${_png2} ${_font})
add_custom_target(slicefall_assets ALL DEPENDS ${SLICEFALL_GENERATED_ASSETS})
