# Runs TOOL with ARGS and checks that it found problems: exit status 1, and
# every |-separated pattern of MESSAGES on a line of stderr of its own.
execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "1")
  message(FATAL_ERROR "exit status '${rc}' (want 1); stderr: ${err}")
endif()
string(REPLACE "|" ";" messages "${MESSAGES}")
foreach(m ${messages})
  if(NOT err MATCHES "korvan-contract: [^\n]*${m}[^\n]*\n")
    message(FATAL_ERROR "stderr does not say '${m}':\n${err}")
  endif()
endforeach()
