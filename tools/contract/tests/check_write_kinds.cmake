# Generates the contract of the mouse fixture and checks how each of its cells
# is said to be written: the knob's requests, the press-and-hold button, the
# guarded toggle, the lever's position; the panel configuration places the
# plain gauge once per parameter text.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${TOOL} generate ${OUT} ${LAYOUT} fixture_mouse RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generate failed (${rc}): ${err}")
endif()
file(READ ${OUT}/cells.csv csv)
foreach(want
    "b001Sw1TestVar,flag int32,[^,]*,,,korvan_fixture_mouse!panel,\"request: set to 1 on each click"
    "b001Sw2TestVar,flag int32,[^\n]*,\"request: set to 1 on each click"
    "b002SwTestVar,flag int32,[^\n]*,\"press-and-hold: 1 while pressed, 0 on release\",0 1,panel: Test Button"
    "b003SwTestVar,flag int32,[^\n]*,toggle,0 1,\"panel: area 6 at 300,100, 40 x 40\",,\"positions 0, 1\"\n"
    "i004LeverVar,int32,[^\n]*,switch position,"
    "fAltVar,double,[^,]*,korvan_fixture_mouse!panel,tooltip,,,,,[^\n]*\n")
  if(NOT csv MATCHES "(^|\n)${want}")
    message(FATAL_ERROR "cells.csv has no line '${want}':\n${csv}")
  endif()
endforeach()
file(READ ${OUT}/interfaces.csv other)
if(NOT other MATCHES "\nkey,0x1234,key event,korvan_fixture_mouse!panel,,[^\n]*drag: ")
  message(FATAL_ERROR "interfaces.csv does not list the lever's key event:\n${other}")
endif()
file(READ ${OUT}/panel.cfg cfg)
if(NOT cfg MATCHES "\ngauge00=korvan_fixture_mouse!plain, 0,0,[0-9]+,[0-9]+,First text\ngauge01=korvan_fixture_mouse!plain, [0-9]+,0,[0-9]+,[0-9]+,Second text\ngauge02=korvan_fixture_mouse!panel, ")
  message(FATAL_ERROR "panel.cfg does not place the gauges as laid out:\n${cfg}")
endif()
