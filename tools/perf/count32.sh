#!/usr/bin/env bash
# Instruction counts of the 32-bit code, which this machine's kernel cannot run:
# the i386 preset builds the modules as the shipped build compiles them (same
# compiler, 32-bit, SSE2, no position-independent code, stdcall) with the host
# stand-in and korvan-callcost, and qemu-i386 runs that one instruction per
# translation block, tracing each (-singlestep -d exec,nochain). Between each
# call of korvan_count_begin and the next of korvan_count_end the trace's lines
# are counted; korvan-callcost --labels names the pieces in the same order.
#
# Prints module<TAB>gauge<TAB>what<TAB>instructions: for a callback (what =
# "callback N") the instructions per call, the measuring loop's own cost taken
# off as costs.sh does; for "update" and "connect" the whole piece.
#   bash tools/perf/count32.sh MODULE...
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v qemu-i386 >/dev/null || { echo "count32: qemu-i386 is missing (package qemu-user)" >&2; exit 1; }
source tools/perf/modules.sh "$@"
[[ -f build/i386/build.ninja ]] || cmake --preset i386 >/dev/null
cmake --build --preset i386 --target korvan-callcost "${targets[@]}" >/dev/null
exe=build/i386/tools/perf/korvan-callcost
begin=$(nm "$exe" | awk '$3 == "korvan_count_begin" {print $1}')
end=$(nm "$exe" | awk '$3 == "korvan_count_end" {print $1}')
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The trace goes to standard error, one line per instruction:
#   Trace 0: 0x7f... [00000000/0804e7a0/104000b3/00000201] korvan_count_begin
qemu-i386 -singlestep -d exec,nochain "$exe" --labels "${targets[@]}" 2>&1 >"$out/labels" |
  awk -F/ -v b="$begin" -v e="$end" '$2 == b {on = 1; n = 0} on {++n} $2 == e {print n; on = 0}' >"$out/counts"
(($(wc -l <"$out/labels") == $(wc -l <"$out/counts"))) || { echo "count32: labels and counted pieces differ" >&2; exit 1; }
# The loop with a two-instruction callback (baseline) gives the loop's cost.
paste "$out/labels" "$out/counts" | awk -F'\t' '
  $1 == "baseline" { base = $2 / 32 - 2; next }
  {
    split($1, w, " ")
    if (w[3] == "callback") printf "%s\t%s\tcallback %s\t%.1f\n", w[1], w[2], w[4], $2 / 32 - base
    else printf "%s\t%s\t%s\t%d\n", w[1], w[2], w[3], $2
  }'
