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
