# cmake -DBOT=... -DLEVEL_CHECK=... -DPACKAGE=... -DWORK=... -DSCRIPT=... -P EditorPlays.cmake
# Builds a level in the editor with the bot script (which saves editor-level.prefab), puts the saved prefab
# in place of the first level in a copy of the package, and plays it in the game through level-check: a
# tap on the shelf must win, no tap and a tap on the decoy fan's cover must lose.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${BOT} --data-dir ${WORK}/data --script ${SCRIPT} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the editor script ${SCRIPT} failed (exit code ${rc})")
endif()
if(NOT EXISTS ${WORK}/editor-level.prefab)
  message(FATAL_ERROR "the editor script saved no editor-level.prefab")
endif()
file(COPY ${PACKAGE}/ DESTINATION ${WORK}/MainGame)
file(COPY_FILE ${WORK}/editor-level.prefab ${WORK}/MainGame/Prefabs/Entity/Levels/Level_1.prefab)
function(play plan expected)
  execute_process(COMMAND ${LEVEL_CHECK} --assets ${WORK}/MainGame --try 1 "${plan}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT out MATCHES "level 1, [^:]*: ${expected}")
    message(FATAL_ERROR "the editor's level with the plan \"${plan}\" should have ${expected}:\n${out}\n${err}")
  endif()
  message(STATUS "plan \"${plan}\": ${expected}")
endfunction()
play("Board@0.5" won)
play("" lost)
play("Board6@0.5" lost)
