# What a systems-model author reads in the committed contract (kept equal to
# the modules by Contract.CommittedTablesMatchTheModules): a switch's every
# position with its word, the instrument and units of an engine cell, a
# control without a tooltip by its place, the pressure gauge's cells by
# parameter text, a lighting level's meaning, the values written
# to named variables, the meaning of the simulator's numbers, the cells
# connected only, and what the default size is.
file(READ ${CONTRACT}/cells.md md)
foreach(want
    "\n\\| `i138SwOhUpVar` \\|[^\n]*\\| switch position \\| 0 1 2 3 \\|[^\n]*\\| positions 0 OFF, 1 TRIP, 2 ON, 3 RESET \\|\n"
    "\n\\| `i009SwRudVar` \\|[^\n]*\\| positions -1 DOWN, 0 CENTRE, 1 UP \\|\n"
    "\n\\| `fTorq1Var` \\|[^\n]*\\| 1: Engine 1 Torque; L: Engine 1 Torque; R: Engine 1 Torque \\| dial -4000 to 24000 inch-pounds \\|\n"
    "\n\\| `f104Main4Var` \\|[^\n]*\\| pgs: System Pressure Gauge placed with `Brakes Normal` \\|"
    "\n\\| `iNightVar` \\|[^\n]*\\| the night pictures of every gauge that reads it \\| 0 day, 1 night, 2 night \\(second level\\) \\|\n"
    "\n\\| `b001SwApVar` \\|[^\n]*\\| ap: autopilot push button, area 9 at 50,36, 72 x 74 \\|"
    "\n\\| `korvan_vc!pgs` \\| `Brakes Normal` \\| `f104Main4Var` \\|\n"
    "\n\\| `korvan_vc!pgs` \\| `Utility` \\| `f104Main[0-9]Var` \\|\n"
    "\n\\| `x009SwRudVar` \\|[^\n]*\\| -1 1 \\|"
    "\n\\| `0x1011c` \\| throttle lever 1 \\|[^\n]*\\| -4341 to 16383 \\|"
    "\n## Cells connected only\n\n[0-9]+ cells are connected by a gauge that neither reads nor writes them"
    "\\*Default size \\(mm\\)\\*: the width the gauge header\nstates in millimetres")
  if(NOT md MATCHES "${want}")
    message(FATAL_ERROR "cells.md does not say '${want}'")
  endif()
endforeach()
# A cell listed as connected only is in no row of the main table.
string(REGEX MATCH "\n## Cells connected only\n.*\n## Parameter texts" idle "${md}")
string(REGEX MATCHALL "\n\\| `[bifs][A-Za-z0-9_;]*` \\|" idle_rows "${idle}")
list(LENGTH idle_rows n)
if(n LESS 50)
  message(FATAL_ERROR "only ${n} cells are listed as connected only")
endif()
