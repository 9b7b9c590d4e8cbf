# Runs korvan-panel with ARGS and checks that it failed cleanly: exit status
# $ENV{STATUS} (default 2: bad input; 1 is a failed expectation), not a
# signal, exactly one line on stderr matching MESSAGE.
execute_process(COMMAND ${PANEL} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(want 2)
if(DEFINED ENV{STATUS})
  set(want $ENV{STATUS})
endif()
if(NOT rc STREQUAL want)
  message(FATAL_ERROR "exit status '${rc}' (want ${want}); stderr: ${err}")
endif()
if(NOT err MATCHES "^korvan-panel: [^\n]*\n$")
  message(FATAL_ERROR "stderr is not one line: '${err}'")
endif()
if(NOT err MATCHES "${MESSAGE}")
  message(FATAL_ERROR "stderr '${err}' does not say '${MESSAGE}'")
endif()
