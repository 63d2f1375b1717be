# cmake -DBOT=... -DPACKAGE=... -DWORK=... -DSCRIPT=... -P BrokenTable.cmake
# Copies the built package, writes a comma decimal into one float column of the sub-level table and runs
# the bot script on that copy in a fresh data folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${PACKAGE}/ DESTINATION ${WORK}/MainGame)
set(table ${WORK}/MainGame/DataTable/SubLevelTable.txt)
file(READ ${table} text)
string(FIND "${text}" "\tLevel_4\t30\t" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the sub-level table no longer has the line this test breaks (Level_4, 30 s)")
endif()
string(REPLACE "\tLevel_4\t30\t" "\tLevel_4\t30,5\t" text "${text}")
file(WRITE ${table} "${text}")
execute_process(COMMAND ${BOT} --assets ${WORK}/MainGame --data-dir ${WORK}/data --script ${SCRIPT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the bot script ${SCRIPT} failed (exit code ${rc})")
endif()
