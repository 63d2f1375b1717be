# cmake -DBOT=... -DWORK=... -DSOURCE=... -DFIRST=NAME [-DHOSTILE=ON] -P MyLevelsShare.cmake
# A level shared from one player's game to another's: the first (the script NAME.script) exports it after
# the check as a file and a share code, the second (mylevels-share-b.script) adds both on a fresh data
# folder and wins the level from its solution. With HOSTILE, then hostile files and codes: each is refused
# with a message saying what is wrong, and no level of the player's is added or changed.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(run name)
  execute_process(COMMAND ${BOT} --data-dir ${WORK}/${name}-data --script ${SOURCE}/${name}.script
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}.script failed (exit code ${rc}):\n${out}\n${err}")
  endif()
  message(STATUS "${name}:\n${out}")
  set(OUT "${out}" PARENT_SCOPE)
endfunction()

run(${FIRST})
foreach(file shared.level shared.code)
  if(NOT EXISTS ${WORK}/${file})
    message(FATAL_ERROR "the first player's game wrote no ${file}")
  endif()
endforeach()
file(READ ${WORK}/shared.code code)
if(NOT code MATCHES "^WWL")
  message(FATAL_ERROR "the share code does not start with WWL: ${code}")
endif()
run(mylevels-share-b)
if(NOT OUT MATCHES "the solution played: [0-9]+ taps, won, [1-3] stars")
  message(FATAL_ERROR "the second player did not win the shared level from its solution")
endif()
if(NOT OUT MATCHES "my-1 \"Level 2-2\" [1-3] stars")
  message(FATAL_ERROR "the won level did not keep its stars in My levels")
endif()

if(NOT HOSTILE)
  return()
endif()

# Hostile files, each with what its refusal must say.
file(READ ${WORK}/shared.level good)
string(REPLACE "\"version\": 1" "\"version\": 99" future "${good}")
string(REGEX REPLACE "\"limitTime\": *[0-9.e+]+" "\"limitTime\": 1e9" countdown "${good}")
string(REPLACE "\"type\": \"PhysicsTarget\"" "\"type\": \"Camera\"" camera "${good}")
string(REGEX REPLACE "\"solution\": \\[[^]]*\\]" "\"solution\": [{\"name\": \"NoSuchPiece\", \"time\": 1}]" missing "${good}")
string(REPEAT "[" 20000 deep)
string(REPEAT "x" 300000 big)
file(WRITE ${WORK}/hostile/future.level "${future}")
file(WRITE ${WORK}/hostile/countdown.level "${countdown}")
file(WRITE ${WORK}/hostile/camera.level "${camera}")
file(WRITE ${WORK}/hostile/missing.level "${missing}")
file(WRITE ${WORK}/hostile/deep.level "${deep}")
file(WRITE ${WORK}/hostile/big.level "{\"format\": \"wickwater-level\", \"title\": \"${big}\"}")
file(WRITE ${WORK}/hostile/garbage.level "not a level at all")
file(WRITE ${WORK}/hostile/empty.level "")
file(MAKE_DIRECTORY ${WORK}/hostile/a-folder.level)
execute_process(COMMAND mkfifo ${WORK}/hostile/a-pipe.level)
set(script "expect-procedure MainMenuProcedure 30\nlevel-import shared.level\n")
foreach(case
    "future.level|made by a newer version of the game"
    "countdown.level|countdown"
    "camera.level|unknown component type"
    "missing.level|not an object of the level"
    "deep.level|nests brackets"
    "big.level|at most 256 KB"
    "garbage.level|not valid JSON"
    "empty.level|the file is empty"
    "a-folder.level|a folder"
    "a-pipe.level|not a plain file"
    "nowhere.level|Could not read")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 says)
  string(APPEND script "level-import-refused hostile/${name} \"${says}\"\n")
endforeach()
# Share codes: cut short, a letter changed, not a code at all.
string(LENGTH "${code}" n)
math(EXPR half "${n} / 2")
string(SUBSTRING "${code}" 0 ${half} cut)
string(SUBSTRING "${code}" 0 20 head)
math(EXPR rest "${n} - 21")
string(SUBSTRING "${code}" 21 ${rest} tail)
string(SUBSTRING "${code}" 20 1 letter)
if(letter STREQUAL "A")
  set(other "B")
else()
  set(other "A")
endif()
foreach(bad "${cut}" "${head}${other}${tail}" "hello")
  string(APPEND script "share-import ${bad} refused\nmylevels-answer refused \"could not be added\"\n")
endforeach()
string(APPEND script "mylevels-list\n")
file(WRITE ${WORK}/hostile.script "${script}")
execute_process(COMMAND ${BOT} --data-dir ${WORK}/hostile-data --script ${WORK}/hostile.script
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a hostile file or code was not refused as it should be (exit code ${rc}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "my-1 \"Level 2-2\"" OR out MATCHES "my-2")
  message(FATAL_ERROR "the hostile files touched the player's levels:\n${out}")
endif()
message(STATUS "hostile files and codes:\n${out}")
