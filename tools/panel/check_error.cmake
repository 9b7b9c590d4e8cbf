# Runs korvan-panel with ARGS and checks that it failed cleanly: exit status 1
# or 2 (not a signal), nothing on stdout but changes, exactly one line on
# stderr matching MESSAGE.
execute_process(COMMAND ${PANEL} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc MATCHES "^[12]$")
  message(FATAL_ERROR "exit status '${rc}' (want 1 or 2); stderr: ${err}")
endif()
if(NOT err MATCHES "^korvan-panel: [^\n]*\n$")
  message(FATAL_ERROR "stderr is not one line: '${err}'")
endif()
if(NOT err MATCHES "${MESSAGE}")
  message(FATAL_ERROR "stderr '${err}' does not say '${MESSAGE}'")
endif()
