# The level list's pictures: every level asset (assets/Prefabs/Entity/Levels/Level_N.prefab) is played
# headless by the bot and its world photographed, without the painted tips (so one picture serves every
# language), into the package as
#   GameRes/Textures/UI/Levels/sub_lv_icon/lv_N.png   (240 x 240)
# whenever the level, its table row or the game changes. Levels without an asset yet show their
# chapter's drawn picture (sub_lv_icon/theme_M.png) instead.
file(GLOB ww_level_assets CONFIGURE_DEPENDS ${WW_ASSET_SOURCE_DIR}/Prefabs/Entity/Levels/Level_*.prefab)
set(ww_level_icons)
foreach(level IN LISTS ww_level_assets)
  get_filename_component(name ${level} NAME_WE)
  string(REGEX REPLACE "^Level_" "" sub ${name})
  if(NOT sub MATCHES "^[0-9]+$")
    continue()
  endif()
  # Twelve sub levels to a chapter, as the main-level table lists them.
  math(EXPR main "(${sub} - 1) / 12 + 1")
  math(EXPR inner "(${sub} - 1) % 12 + 1")
  set(out ${WW_PACKAGE_DIR}/GameRes/Textures/UI/Levels/sub_lv_icon/lv_${sub}.png)
  add_custom_command(OUTPUT ${out}
    COMMAND wickwater-bot --do "play-level ${main} ${inner}; wait 30; icon-shot ${out}.part.png 240"
    COMMAND ${CMAKE_COMMAND} -E rename ${out}.part.png ${out}
    DEPENDS ${level} ${WW_ASSET_SOURCE_DIR}/DataTable/SubLevelTable.txt wickwater-bot
    COMMENT "Level picture ${name}"
    VERBATIM)
  list(APPEND ww_level_icons ${out})
endforeach()
add_custom_target(ww_level_icons ALL DEPENDS ${ww_level_icons})
