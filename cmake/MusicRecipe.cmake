# Plays one score into a seamless music loop, without a shell
# (cmake -DSCORE_MIDI=... -DFLUIDSYNTH=... -DSOUNDFONT=... -DSOX=... -DSCORE=... -DOUTPUT=... -DWORK_DIR=...
#  -P MusicRecipe.cmake).
#
# The score (assets/sounds/<name>.music, its notation in src/tools/ScoreMidiMain.cpp) is written out twice
# over as MIDI and played with the General MIDI instruments at 44.1 kHz. The second pass is cut out: it
# starts with the reverb and the last notes of the first ringing into it, exactly as the loop's end rings
# into its start when the game plays it again, so the join cannot be heard. The loop is mixed to mono,
# brought to 22.05 kHz, its peak set to the score's "peak" line (dB, default -3), and written as an IMA
# ADPCM WAV (a quarter of 16-bit PCM; SDL decodes it on the desktop and in the browser alike). A loop
# outside 60 to 120 seconds stops the build.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(midi "${WORK_DIR}/twice.mid")
set(raw "${WORK_DIR}/twice.wav")

execute_process(COMMAND ${SCORE_MIDI} ${SCORE} ${midi} 2
  RESULT_VARIABLE rc OUTPUT_VARIABLE seconds ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${err}")
endif()
if(seconds LESS 60 OR seconds GREATER 120)
  message(FATAL_ERROR "${SCORE}: one pass is ${seconds} s; a music loop must last 60 to 120 seconds")
endif()

set(peak -3)
file(STRINGS "${SCORE}" peak_line REGEX "^peak[ \t]+-?[0-9.]+")
if(peak_line)
  string(REGEX REPLACE "^peak[ \t]+(-?[0-9.]+).*" "\\1" peak "${peak_line}")
endif()

execute_process(COMMAND ${FLUIDSYNTH} -n -i -q -r 44100 -g 0.4 -O float -T wav -F ${raw} ${SOUNDFONT} ${midi}
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${raw}")
  message(FATAL_ERROR "${SCORE}: fluidsynth failed (${rc}): ${err}")
endif()

# One pass in samples at 44.1 kHz, rounded to a whole sample.
string(REGEX MATCH "^[0-9]+" whole "${seconds}")
string(REGEX MATCH "\\.([0-9]+)" frac "${seconds}")
set(frac "${CMAKE_MATCH_1}000000")
string(SUBSTRING "${frac}" 0 6 frac)
math(EXPR micros "${whole} * 1000000 + ${frac}")
math(EXPR samples "(${micros} * 441 + 5000) / 10000")

# IMA ADPCM stores 505 samples a block; a loop that ended inside a block would be padded with silence, a
# click at every turn. So the loop is stretched (by a few parts in a million, never heard) to whole blocks.
math(EXPR loop22 "(${samples} + 1) / 2")
math(EXPR blocks "(${loop22} + 504) / 505")
math(EXPR fitted "${blocks} * 505")
# speed = loop22 / fitted, just under 1, in billionths.
math(EXPR billionths "(${loop22} * 1000000000 + ${fitted} / 2) / ${fitted}")
set(stretch)
if(billionths LESS 1000000000)
  string(LENGTH "${billionths}" digits)
  math(EXPR pad "9 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  set(stretch speed 0.${zeros}${billionths})
endif()

set(part "${OUTPUT}.part")
get_filename_component(out_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(COMMAND ${SOX} -R ${raw} -r 22050 -c 1 -e ima-adpcm -t wav ${part}
                        remix - trim ${samples}s ${samples}s ${stretch} rate -v 22050 trim 0 ${fitted}s
                        gain -n ${peak}
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCORE}: sox failed (${rc}): ${err}")
endif()
file(RENAME "${part}" "${OUTPUT}")
file(REMOVE_RECURSE "${WORK_DIR}")
