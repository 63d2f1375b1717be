# Synthesises one sound from its recipe with sox, without a shell
# (cmake -DSOX=... -DRECIPE=... -DOUTPUT=... -DWORK_DIR=... -P SoundRecipe.cmake).
#
# A recipe is plain text, one instruction a line (docs/assets.md):
#   # a comment
#   synth 0.08 sine 880 fade 0 0.08 0.06    a segment: sox effects applied to silence
#   + synth 0.08 sine 1320 vol 0.3          a layer mixed into the segment above it
#   = gain -n -3                            effects applied to the whole sound, after the segments are joined
# Segments play one after another. The result is 44.1 kHz, 16-bit, mono WAV.
cmake_minimum_required(VERSION 3.20)

set(format -r 44100 -c 1)

function(run_sox where)
  execute_process(COMMAND ${SOX} -R ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${where}: sox failed (${rc}): ${err}")
  endif()
  # Clipping sounds harsh on a phone speaker; quieter source tones or a gain -n at the end fix it.
  if(err MATCHES "clipped")
    message(FATAL_ERROR "${where}: the sound clips: ${err}")
  endif()
endfunction()

file(READ "${RECIPE}" text)
if(text MATCHES ";")
  message(FATAL_ERROR "${RECIPE}: ';' is not allowed in a recipe (one instruction a line, no shell syntax)")
endif()
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

set(line_no 0)
set(segments)      # finished segment files, in order
set(layers)        # layer files of the segment being read
set(final_effects)
set(segment_line 0)

# Mixes the layers read so far into one segment file.
macro(close_segment)
  list(LENGTH layers layer_count)
  if(layer_count EQUAL 1)
    list(APPEND segments ${layers})
  elseif(layer_count GREATER 1)
    list(LENGTH segments index)
    set(mixed "${WORK_DIR}/segment${index}.wav")
    run_sox("${RECIPE}:${segment_line}" -m ${layers} ${format} -e floating-point -b 32 "${mixed}")
    list(APPEND segments "${mixed}")
  endif()
  set(layers)
endmacro()

foreach(line IN LISTS lines)
  math(EXPR line_no "${line_no} + 1")
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  set(where "${RECIPE}:${line_no}")
  if(line MATCHES "^=(.*)$")
    separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND final_effects ${args})
    continue()
  endif()
  if(final_effects)
    message(FATAL_ERROR "${where}: segments must come before the '=' line")
  endif()
  set(is_layer FALSE)
  if(line MATCHES "^\\+(.*)$")
    if(NOT layers)
      message(FATAL_ERROR "${where}: a '+' layer needs a segment above it")
    endif()
    set(is_layer TRUE)
    set(line "${CMAKE_MATCH_1}")
  else()
    close_segment()
    set(segment_line ${line_no})
  endif()
  separate_arguments(args UNIX_COMMAND "${line}")
  if(NOT args)
    message(FATAL_ERROR "${where}: a '+' layer needs sox effects after it")
  endif()
  set(file "${WORK_DIR}/line${line_no}.wav")
  # Intermediate files are float so that layers and joins lose nothing before the final 16-bit write.
  run_sox("${where}" ${format} -n ${format} -e floating-point -b 32 "${file}" ${args})
  list(APPEND layers "${file}")
endforeach()
close_segment()

if(NOT segments)
  message(FATAL_ERROR "${RECIPE}: no segments (a line of sox effects such as 'synth 0.1 sine 440')")
endif()

set(part "${OUTPUT}.part")
get_filename_component(out_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
run_sox("${RECIPE}" ${segments} ${format} -e signed-integer -b 16 -t wav "${part}" ${final_effects})
file(RENAME "${part}" "${OUTPUT}")
file(REMOVE_RECURSE "${WORK_DIR}")
