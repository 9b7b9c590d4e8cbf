# Runs PROGRAM with ARGS and checks that it refused them cleanly: exit status
# 2 (not 0, not a signal), nothing on standard output, exactly one line on
# standard error, "NAME: ..." matching MESSAGE.
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "2")
  message(FATAL_ERROR "exit status '${rc}' (want 2); stderr: ${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "wrote to standard output: '${out}'")
endif()
if(NOT err MATCHES "^${NAME}: [^\n]*\n$")
  message(FATAL_ERROR "stderr is not one line from ${NAME}: '${err}'")
endif()
if(NOT err MATCHES "${MESSAGE}")
  message(FATAL_ERROR "stderr '${err}' does not say '${MESSAGE}'")
endif()
