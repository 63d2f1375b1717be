# cmake -DBOT=... -DPACKAGE=... -DWORK=... -DSCRIPT=... -P BrokenTable.cmake
# Copies the built package, writes a comma decimal into one float column of the sub-level table and runs
# the bot script on that copy in a fresh data folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${PACKAGE}/ DESTINATION ${WORK}/MainGame)
set(table ${WORK}/MainGame/DataTable/SubLevelTable.txt)
file(READ ${table} text)
# The first level's countdown, whatever it is, written with a comma.
string(REGEX MATCH "\tLevel_1\t[0-9.]+\t" row "${text}")
if(NOT row)
  message(FATAL_ERROR "the sub-level table no longer has the line this test breaks (Level_1)")
endif()
string(REPLACE "${row}" "\tLevel_1\t7,5\t" text "${text}")
file(WRITE ${table} "${text}")
execute_process(COMMAND ${BOT} --assets ${WORK}/MainGame --data-dir ${WORK}/data --script ${SCRIPT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the bot script ${SCRIPT} failed (exit code ${rc})")
endif()
