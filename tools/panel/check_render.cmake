# Renders the wheel at 395x186 by night and checks the file is a PNG of that size.
execute_process(COMMAND ${PANEL} render wheel Main ${OUT} bWheelNightVar=1 --size 395x186 --night
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "render failed (${rc}): ${err}")
endif()
file(READ ${OUT} head LIMIT 24 HEX)
# PNG signature, IHDR, then width and height as big-endian words.
if(NOT head MATCHES "^89504e470d0a1a0a0000000d49484452000001[8]b000000ba$")
  message(FATAL_ERROR "not a 395x186 PNG: ${head}")
endif()
