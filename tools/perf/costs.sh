#!/usr/bin/env bash
# Instruction counts of every gauge under callgrind, independent of the
# machine's load: per element callback (median, 90th percentile, worst), per
# full update and per connect (service 14); beside them the same counts of the
# 32-bit code under qemu-i386 (count32.sh). Writes the table into
# docs/performance.md (or prints it with --print). --callbacks prints every
# element callback instead, costliest first: module, gauge, index in the
# gauge's tree, instructions per call natively and in the 32-bit code, and
# the function called.
#   bash tools/perf/costs.sh [--print | --callbacks] [MODULE...]
set -euo pipefail
cd "$(dirname "$0")/../.."
print=0
callbacks=0
if [[ ${1:-} == --print ]]; then print=1; shift; fi
if [[ ${1:-} == --callbacks ]]; then callbacks=1; shift; fi
source tools/perf/modules.sh "$@"
cmake --build --preset native --target korvan-callcost "${targets[@]}" >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$PWD"/build/native/tools/perf/korvan-callcost "${modules[@]}" \
  >/dev/null 2>"$out/log" || { cat "$out/log" >&2; exit 1; }

for f in "$out"/cg.*; do
  awk '/^desc: Trigger: Client Request: /{sub(/^desc: Trigger: Client Request: /,""); label=$0}
       /^(summary|totals): /{n=$2} END{print label "\t" n}' "$f"
done >"$out/dumps"
# Loop cost beyond the callback: the baseline run with a two-instruction callback.
base=$(awk -F'\t' '$1 == "baseline" {print $2 / 32 - 2}' "$out/dumps")
# module<TAB>gauge<TAB>what<TAB>instructions, callbacks per call, sorted by gauge then cost.
awk -F'\t' -v base="$base" '$1 != "baseline" {
    split($1, w, " ")
    if (w[3] == "callback") printf "%s\t%s\tcallback\t%.1f\n", w[1], w[2], $2 / 32 - base
    else printf "%s\t%s\t%s\t%d\n", w[1], w[2], w[3], $2
  }' "$out/dumps" | sort -t$'\t' -k1,1 -k2,2 -k3,3 -k4,4g >"$out/rows"
# Every callback with the function its dump's measuring loop called (names
# are compressed across the dumps of one run: read in dump order).
printf "%s\n" "$out"/cg.* | sort -V | xargs awk -v base="$base" '
  function emit() {
    if (FILENAME_prev == "") return
    split(label, w, " ")
    if (w[3] == "callback") printf "%s\t%s\t%s\t%.1f\t%s\n", w[1], w[2], w[4], n / 32 - base, callee
  }
  FNR == 1 { emit(); FILENAME_prev = FILENAME; label = ""; n = 0; callee = ""; infn = 0 }
  /^desc: Trigger: Client Request: / { label = $0; sub(/^desc: Trigger: Client Request: /, "", label) }
  /^(summary|totals): / { n = $2 }
  /^c?fn=\([0-9]+\) / { id = $0; sub(/^c?fn=/, "", id); nm = id; sub(/^\([0-9]+\) /, "", nm); sub(/ .*/, "", id); names[id] = nm }
  /^fn=/ { id = $0; sub(/^fn=/, "", id); sub(/ .*/, "", id); if (names[id] ~ /::measure\(/) measure = id; infn = (id == measure) }
  infn && /^cfn=/ { id = $0; sub(/^cfn=/, "", id); sub(/ .*/, "", id); if (names[id] !~ /^korvan_count_/) callee = names[id] }
  END { emit() }' >"$out/callbacks"
# The 32-bit code's counts (count32.sh, under qemu-i386), where the emulator
# is installed.
have32=0
: >"$out/c32"
if command -v qemu-i386 >/dev/null; then
  bash tools/perf/count32.sh "${modules[@]}" >"$out/c32"
  have32=1
else
  echo "costs: qemu-i386 is missing (package qemu-user): no 32-bit figures" >&2
fi
if ((callbacks)); then
  # module, gauge, index, instructions native, instructions 32-bit, function.
  awk -F'\t' 'NR == FNR { if ($3 ~ /^callback /) { split($3, w, " "); c[$1 "\t" $2 "\t" w[2]] = $4 }; next }
       { k = $1 "\t" $2 "\t" $3; print k "\t" $4 "\t" ((k in c) ? c[k] : "-") "\t" $5 }' "$out/c32" "$out/callbacks" |
    sort -t$'\t' -k4,4gr
  exit 0
fi
# Per gauge: median, 90th percentile and worst of the 32-bit callbacks, and
# the 32-bit full update.
sort -t$'\t' -k1,1 -k2,2 -k4,4g "$out/c32" | awk -F'\t' '
  function flush() {
    if (key == "") return
    if (m > 0) {
      med = (m % 2) ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2
      printf "%s\t%.1f\t%.1f\t%.1f\t%s\n", key, med, s[int((m - 1) * 0.9) + 1], s[m], upd
    } else printf "%s\t-\t-\t-\t%s\n", key, upd
  }
  $1 "\t" $2 != key { flush(); key = $1 "\t" $2; m = 0; upd = "-" }
  $3 ~ /^callback / { s[++m] = $4 }
  $3 == "update" { upd = $4 }
  END { flush() }' >"$out/g32"
table=$(awk -F'\t' -v have32="$have32" '
  function flush(   t) {
    if (key == "") return
    t = have32 ? sprintf(" %s | %s | %s |", g[key2, 1], g[key2, 2], g[key2, 3]) : ""
    u = have32 ? sprintf(" %s |", g[key2, 4]) : ""
    if (m > 0) {
      med = (m % 2) ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2
      printf "| %s | %s | %d | %.1f | %.1f | %.1f |%s %d |%s %d |\n", mod, gauge, m, med, s[int((m - 1) * 0.9) + 1], s[m], t, upd, u, con
    } else printf "| %s | %s | 0 | - | - | - |%s %d |%s %d |\n", mod, gauge, t, upd, u, con
  }
  BEGIN {
    if (have32) {
      print "| Module | Gauge | Callbacks | Median | 90th percentile | Worst | 32-bit median | 32-bit 90th percentile | 32-bit worst | Full update | 32-bit full update | Service 14 |"
      print "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
    } else {
      print "| Module | Gauge | Callbacks | Median | 90th percentile | Worst | Full update | Service 14 |"
      print "|---|---|---:|---:|---:|---:|---:|---:|"
    }
  }
  FILENAME ~ /g32$/ { for (i = 3; i <= 6; ++i) g[$1 "\t" $2, i - 2] = $i; next }
  $1 " " $2 != key { flush(); key = $1 " " $2; key2 = $1 "\t" $2; mod = $1; gauge = $2; m = 0; upd = 0; con = 0 }
  $3 == "callback" { s[++m] = $4 }
  $3 == "update" { upd = $4 }
  $3 == "connect" { con = $4 }
  END { flush() }' "$out/g32" "$out/rows")

machine="$(uname -m), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(valgrind --version)"
((have32)) && machine="$machine, $(qemu-i386 --version | head -1)"
block=$(printf '%s\n\n%s\n\nMachine: %s. Command: `bash tools/perf/costs.sh` (%s).\n' \
  "<!-- costs: generated by tools/perf/costs.sh -->" "$table" "$machine" "$(date -u +%Y-%m-%d)")
if ((print)); then
  printf '%s\n' "$block"
  exit 0
fi
doc=docs/performance.md
mkdir -p docs
if [[ ! -f $doc ]] || ! grep -q '<!-- costs: generated' "$doc"; then
  printf '%s\n' "$block" >>"$doc"
else
  awk -v block="$block" '/<!-- costs: generated/{print block; skip=1; next}
       skip && /^Machine: /{skip=0; next} !skip' "$doc" >"$doc.new" && mv "$doc.new" "$doc"
fi
echo "wrote $doc"
