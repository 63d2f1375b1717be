# cmake -DBOT=... -DWORK=... -P BadInput.cmake
# Bad command lines and bad command arguments: each must stop the bot with a clear message and its exit
# code (2 for the command line, 1 for a command of the script), never run on or pass silently.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/a-folder)
set(failures 0)
# expect(CODE REGEX ARG...): runs the bot with the arguments, checks the exit code and the message.
function(expect code regex)
  execute_process(COMMAND ${BOT} --data-dir ${WORK}/data ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  set(text "${out}${err}")
  if(NOT rc STREQUAL "${code}" OR NOT text MATCHES "${regex}")
    string(REPLACE ";" " " args "${ARGN}")
    message(SEND_ERROR "wickwater-bot ${args}: exit ${rc}, wanted ${code} and /${regex}/; it said:\n${text}")
  endif()
endfunction()

# The command line.
expect(2 "--script ${WORK}/a-folder is a folder" --script ${WORK}/a-folder)
expect(2 "cannot read script ${WORK}/missing.bot" --script ${WORK}/missing.bot)
expect(2 "--do wants commands" --do)
expect(2 "--script wants a script file" --script)
expect(2 "the script holds no commands" --do " ")
expect(2 "the script holds no commands" --do "# only a comment")
expect(2 "--assets wants the game content folder; \"${WORK}/nowhere\" does not exist" --assets ${WORK}/nowhere --do "wait 1")
expect(2 "--assets needs a value" --do "wait 1" --assets)
# Numbers of a command that are negative, not finite or too large for a date or a frame count.
expect(1 "line 1: wait -1: N must be a whole number of frames" --do "wait -1")
expect(1 "wait 999999999: N must be a whole number of frames from 0 to" --do "wait 999999999")
expect(1 "wait-seconds 1e30: S must be a number of seconds from 0 to 86400" --do "wait-seconds 1e30")
expect(1 "wait-seconds nan: S must be a number of seconds" --do "wait-seconds nan")
expect(1 "wait-seconds -1: S must be a number of seconds" --do "wait-seconds -1")
expect(1 "advance-clock 1e30s: DURATION must be" --do "advance-clock 1e30s")
expect(1 "advance-clock -1d: DURATION must be" --do "advance-clock -1d")
expect(1 "advance-clock infs: DURATION must be" --do "advance-clock infs")
expect(1 "line 2: advance-clock 36000d: the clock would pass the year 9999"
       --clock 9950-01-01 --do "advance-clock 1d\nadvance-clock 36000d")
expect(1 "expect-loaded -3: STEPS must be a whole number from 0" --do "expect-loaded -3")
expect(1 "expect-loaded 13 inf: SECONDS must be a number of seconds" --do "expect-loaded 13 inf")
expect(1 "expect-procedure MainMenuProcedure -5: SECONDS must be" --do "expect-procedure MainMenuProcedure -5")
expect(1 "expect-text Play 1e30: SECONDS must be" --do "expect-text Play 1e30")
expect(1 "tap nan 3: X and Y must be numbers" --do "tap nan 3")
# Values a command cannot mean: out of range, or naming what the game does not have.
expect(1 "line 1: finish-level 1 1 3 -5: SECONDS must be a number of seconds" --do "finish-level 1 1 3 -5")
expect(1 "finish-level 1 1 7: STARS must be 0 \\(lost\\) to 3" --do "finish-level 1 1 7")
expect(1 "finish-level 9 1 3: there is no main level 9" --do "finish-level 9 1 3")
expect(1 "finish-level 1 999 3: main level 1 has no sub level 999" --do "finish-level 1 999 3")
expect(1 "open-shop 7: PAGE must be 0, 1 or 2" --do "open-shop 7")
expect(1 "show-figure 999 0: SkinTable has no skin 999" --do "show-figure 999 0")
expect(1 "show-figure 1 99: POSE must be 0, 1, 2 or 3" --do "show-figure 1 99")
expect(1 "vibrate -5: MS must be a whole number of milliseconds from 0 to 60000" --do "vibrate -5")
expect(1 "user-source -7: N must be a whole number, -1 or more" --do "user-source -7")
expect(2 "--clock wants .* from the year 1970 to 9999" --clock 0000-01-01 --do "wait 1")
expect(2 "--do and --script cannot go together" --do "wait 1" --script ${WORK}/missing.bot)
# Any text goes into a dump as valid JSON: bytes that are no UTF-8 (here in a toast the log records)
# become U+FFFD. The dump stopped with a JSON error before.
string(ASCII 255 254 bad)
string(ASCII 239 191 189 replacement)
execute_process(COMMAND ${BOT} --data-dir ${WORK}/data
                --do "expect-procedure MainMenuProcedure 20; toast \"x${bad}y\"; dump ${WORK}/dump.json"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
file(READ ${WORK}/dump.json dumped)
if(NOT rc STREQUAL "0" OR NOT dumped MATCHES "x${replacement}${replacement}y")
  message(SEND_ERROR "dump of a toast with bytes that are no UTF-8: exit ${rc}, wanted U+FFFD in their place")
endif()
