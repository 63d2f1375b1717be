# Builds assets/ into the package folder the game reads at run time (docs/assets.md):
#   assets/art/<path>.svg          -> GameRes/Textures/<path>.png   (rsvg-convert, at the SVG's pixel size)
#                                     and GameRes/Textures/<path>@half.png (at half that size, for small screens),
#                                     both written again without row filters (src/tools/PngRepackMain.cpp)
#   assets/art/<path>.sprite.json  -> GameRes/Textures/<path>.sprite.json (checked, then copied)
#   assets/sounds/<name>.recipe    -> GameRes/AudioClip/<name>.wav  (sox, see cmake/SoundRecipe.cmake)
#   assets/sounds/<name>.music     -> GameRes/AudioClip/<name>.wav  (a score: score-midi, fluidsynth with the
#                                     General MIDI sound font of fluid-soundfont-gm, sox; cmake/MusicRecipe.cmake)
#   the CJK font of fonts-wqy-microhei -> GameRes/Fonts/
#   any other file under assets/   -> the same path in the package (tables, config, prefabs)
# Every output is its own build rule, so an incremental build redoes only what changed.
set(WW_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package/Assets/MainGame)
set(WW_ASSET_SOURCE_DIR ${CMAKE_SOURCE_DIR}/assets)
set(WW_ASSET_WORK_DIR ${CMAKE_BINARY_DIR}/asset-work)

function(ww_require_program var program package why)
  find_program(${var} ${program})
  if(NOT ${var})
    message(FATAL_ERROR "'${program}' was not found; ${why}. "
      "Install the Debian package ${package} (scripts/install-deps.sh does).")
  endif()
endfunction()

ww_require_program(WW_RSVG_CONVERT rsvg-convert librsvg2-bin "the art in assets/art is rasterised with it")
ww_require_program(WW_SOX sox sox "the sounds in assets/sounds are synthesised with it")
ww_require_program(WW_FLUIDSYNTH fluidsynth fluidsynth "the music in assets/sounds is played from its score with it")
find_file(WW_GM_SOUNDFONT FluidR3_GM.sf2 PATHS /usr/share/sounds/sf2 NO_DEFAULT_PATH)
if(NOT WW_GM_SOUNDFONT)
  message(FATAL_ERROR "FluidR3_GM.sf2 was not found under /usr/share/sounds/sf2; the music is played with its "
    "instruments. Install the Debian package fluid-soundfont-gm (scripts/install-deps.sh does).")
endif()

find_file(WW_CJK_FONT wqy-microhei.ttc PATHS /usr/share/fonts PATH_SUFFIXES truetype/wqy truetype NO_DEFAULT_PATH)
if(NOT WW_CJK_FONT)
  message(FATAL_ERROR "wqy-microhei.ttc was not found under /usr/share/fonts; the game's text (English and "
    "Simplified Chinese) is drawn with it. Install the Debian package fonts-wqy-microhei (scripts/install-deps.sh does).")
endif()
find_file(WW_CJK_FONT_LICENCE copyright PATHS /usr/share/doc/fonts-wqy-microhei NO_DEFAULT_PATH)

set(ww_asset_outputs)

# The art's pixels unchanged, its rows unfiltered: flat colour compresses as well so, and decodes in about
# half the time (the loading view's background 2.5 against 5 ms), which the first frame and every scene
# change wait for. A cross build (whose programs do not run here) keeps rsvg-convert's files.
set(ww_png_repack ${CMAKE_COMMAND} -E true)
set(ww_png_repack_dep)
if(NOT CMAKE_CROSSCOMPILING)
  add_executable(png-repack ${CMAKE_SOURCE_DIR}/src/tools/PngRepackMain.cpp)
  target_compile_options(png-repack PRIVATE ${WW_WARNINGS})
  target_link_libraries(png-repack PRIVATE PkgConfig::LIBPNG)
  set(ww_png_repack png-repack)
  set(ww_png_repack_dep png-repack)
endif()

# Art.
set(art_dir ${WW_ASSET_SOURCE_DIR}/art)
file(GLOB_RECURSE ww_svgs CONFIGURE_DEPENDS RELATIVE ${art_dir} ${art_dir}/*.svg)
foreach(rel IN LISTS ww_svgs)
  string(REGEX REPLACE "\\.svg$" ".png" out_rel ${rel})
  set(out ${WW_PACKAGE_DIR}/GameRes/Textures/${out_rel})
  get_filename_component(out_dir ${out} DIRECTORY)
  # An SVG may draw another SVG of its folder (<image href="room.svg">, a picture cut in parts): it is
  # drawn again when that one changes.
  get_filename_component(src_dir ${art_dir}/${rel} DIRECTORY)
  file(STRINGS ${art_dir}/${rel} drawn REGEX "href=\"[^\":]+\\.svg\"")
  set(svg_deps ${art_dir}/${rel})
  foreach(line IN LISTS drawn)
    string(REGEX MATCH "href=\"([^\":]+\\.svg)\"" _ "${line}")
    list(APPEND svg_deps ${src_dir}/${CMAKE_MATCH_1})
  endforeach()
  # Written beside and renamed, so a failed run never leaves a file that looks up to date.
  string(REGEX REPLACE "\\.png$" "@half.png" half ${out})
  add_custom_command(OUTPUT ${out} ${half}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${WW_RSVG_CONVERT} --format=png --output=${out}.part ${art_dir}/${rel}
    COMMAND ${WW_RSVG_CONVERT} --format=png --zoom=0.5 --output=${half}.part ${art_dir}/${rel}
    COMMAND ${ww_png_repack} ${out}.part
    COMMAND ${ww_png_repack} ${half}.part
    COMMAND ${CMAKE_COMMAND} -E rename ${out}.part ${out}
    COMMAND ${CMAKE_COMMAND} -E rename ${half}.part ${half}
    DEPENDS ${svg_deps} ${ww_png_repack_dep}
    COMMENT "Art ${rel}"
    VERBATIM)
  list(APPEND ww_asset_outputs ${out} ${half})
endforeach()

file(GLOB_RECURSE ww_sidecars CONFIGURE_DEPENDS RELATIVE ${art_dir} ${art_dir}/*.sprite.json)
foreach(rel IN LISTS ww_sidecars)
  set(out ${WW_PACKAGE_DIR}/GameRes/Textures/${rel})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${art_dir}/${rel} -DOUTPUT=${out} -P ${CMAKE_SOURCE_DIR}/cmake/SpriteSidecar.cmake
    DEPENDS ${art_dir}/${rel} ${CMAKE_SOURCE_DIR}/cmake/SpriteSidecar.cmake
    COMMENT "Sprite sidecar ${rel}"
    VERBATIM)
  list(APPEND ww_asset_outputs ${out})
endforeach()

# Sounds.
set(sound_dir ${WW_ASSET_SOURCE_DIR}/sounds)
file(GLOB_RECURSE ww_recipes CONFIGURE_DEPENDS RELATIVE ${sound_dir} ${sound_dir}/*.recipe)
foreach(rel IN LISTS ww_recipes)
  string(REGEX REPLACE "\\.recipe$" "" stem ${rel})
  set(out ${WW_PACKAGE_DIR}/GameRes/AudioClip/${stem}.wav)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DSOX=${WW_SOX} -DRECIPE=${sound_dir}/${rel} -DOUTPUT=${out}
            -DWORK_DIR=${WW_ASSET_WORK_DIR}/sounds/${stem} -P ${CMAKE_SOURCE_DIR}/cmake/SoundRecipe.cmake
    DEPENDS ${sound_dir}/${rel} ${CMAKE_SOURCE_DIR}/cmake/SoundRecipe.cmake
    COMMENT "Sound ${rel}"
    VERBATIM)
  list(APPEND ww_asset_outputs ${out})
endforeach()

# Music: a score becomes MIDI (score-midi, src/tools/ScoreMidiMain.cpp), played twice over with the General
# MIDI instruments; the second pass, which starts in the tail of the first, is cut out as a seamless loop.
add_executable(score-midi ${CMAKE_SOURCE_DIR}/src/tools/ScoreMidiMain.cpp)
target_compile_options(score-midi PRIVATE ${WW_WARNINGS})
file(GLOB_RECURSE ww_scores CONFIGURE_DEPENDS RELATIVE ${sound_dir} ${sound_dir}/*.music)
foreach(rel IN LISTS ww_scores)
  string(REGEX REPLACE "\\.music$" "" stem ${rel})
  set(out ${WW_PACKAGE_DIR}/GameRes/AudioClip/${stem}.wav)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DSCORE_MIDI=$<TARGET_FILE:score-midi> -DFLUIDSYNTH=${WW_FLUIDSYNTH}
            -DSOUNDFONT=${WW_GM_SOUNDFONT} -DSOX=${WW_SOX} -DSCORE=${sound_dir}/${rel} -DOUTPUT=${out}
            -DWORK_DIR=${WW_ASSET_WORK_DIR}/music/${stem} -P ${CMAKE_SOURCE_DIR}/cmake/MusicRecipe.cmake
    DEPENDS ${sound_dir}/${rel} ${CMAKE_SOURCE_DIR}/cmake/MusicRecipe.cmake score-midi
    COMMENT "Music ${rel}"
    VERBATIM)
  list(APPEND ww_asset_outputs ${out})
endforeach()

# Font, with its licence beside it.
get_filename_component(font_name ${WW_CJK_FONT} NAME)
set(font_out ${WW_PACKAGE_DIR}/GameRes/Fonts/${font_name})
add_custom_command(OUTPUT ${font_out}
  COMMAND ${CMAKE_COMMAND} -E copy ${WW_CJK_FONT} ${font_out}
  DEPENDS ${WW_CJK_FONT}
  COMMENT "Font ${font_name}"
  VERBATIM)
list(APPEND ww_asset_outputs ${font_out})
if(WW_CJK_FONT_LICENCE)
  set(licence_out ${WW_PACKAGE_DIR}/GameRes/Fonts/wqy-microhei-copyright.txt)
  add_custom_command(OUTPUT ${licence_out}
    COMMAND ${CMAKE_COMMAND} -E copy ${WW_CJK_FONT_LICENCE} ${licence_out}
    DEPENDS ${WW_CJK_FONT_LICENCE}
    VERBATIM)
  list(APPEND ww_asset_outputs ${licence_out})
endif()

# Everything else is already in its run-time form.
file(GLOB_RECURSE ww_plain_assets CONFIGURE_DEPENDS RELATIVE ${WW_ASSET_SOURCE_DIR} ${WW_ASSET_SOURCE_DIR}/*)
list(FILTER ww_plain_assets EXCLUDE REGEX "^(art|sounds)/")
foreach(rel IN LISTS ww_plain_assets)
  set(out ${WW_PACKAGE_DIR}/${rel})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${WW_ASSET_SOURCE_DIR}/${rel} ${out}
    DEPENDS ${WW_ASSET_SOURCE_DIR}/${rel}
    COMMENT "Asset ${rel}"
    VERBATIM)
  list(APPEND ww_asset_outputs ${out})
endforeach()

# A deleted or renamed source must not leave its old output behind in the package (the game finds
# levels, tables and pictures by listing it). Deleting a source reruns the configure step, so this runs
# then, once every rule that writes into the package is known: call it with all their outputs.
function(ww_remove_stale_package_files)
  foreach(owned GameRes Prefabs Scene DataTable Config)
    file(GLOB_RECURSE present ${WW_PACKAGE_DIR}/${owned}/*)
    foreach(file IN LISTS present)
      if(NOT file IN_LIST ARGN)
        message(STATUS "Removing ${file}: no source builds it any more")
        file(REMOVE ${file})
      endif()
    endforeach()
  endforeach()
endfunction()

add_custom_target(ww_assets ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WW_PACKAGE_DIR}
  DEPENDS ${ww_asset_outputs})
