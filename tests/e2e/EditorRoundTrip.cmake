# cmake -DBOT=... -DLEVEL_CHECK=... -DPACKAGE=... -DWORK=... -P EditorRoundTrip.cmake
# Opens each of the 48 main levels in the editor and saves it over its own file in a copy of the package,
# then replays every level's recorded hint on what the editor wrote: each must still win. The editor shows
# no warning on any of them (their pieces lie in view).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${PACKAGE}/ DESTINATION ${WORK}/MainGame)
set(levels ${WORK}/MainGame/Prefabs/Entity/Levels)
set(script "")
foreach(n RANGE 1 48)
  file(REMOVE ${levels}/Level_${n}.prefab)
  # The main levels keep their pieces in view, so the editor warns of none.
  string(APPEND script "editor-open ${n}\neditor-expect-count * outside 0\neditor-save ${levels}/Level_${n}.prefab\n")
endforeach()
file(WRITE ${WORK}/roundtrip.script "${script}")
# The bot reads the levels it opens from the untouched package.
execute_process(COMMAND ${BOT} --assets ${PACKAGE} --data-dir ${WORK}/data --script ${WORK}/roundtrip.script
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "opening and saving the main levels in the editor failed (exit code ${rc})")
endif()
foreach(n RANGE 1 48)
  if(NOT EXISTS ${levels}/Level_${n}.prefab)
    message(FATAL_ERROR "the editor wrote no Level_${n}.prefab")
  endif()
  execute_process(COMMAND ${LEVEL_CHECK} --assets ${WORK}/MainGame --try ${n} hint
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT out MATCHES "level ${n}, [^:]*: won")
    message(FATAL_ERROR "level ${n} as the editor wrote it does not win from its hint:\n${out}\n${err}")
  endif()
endforeach()
message(STATUS "48 levels written by the editor win from their hints")
