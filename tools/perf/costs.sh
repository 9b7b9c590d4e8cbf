#!/usr/bin/env bash
# Instruction counts of every gauge under callgrind, independent of the
# machine's load: per element callback (median, 90th percentile, worst), per
# full update and per connect (service 14). Writes the table into
# docs/performance.md (or prints it with --print). --callbacks prints every
# element callback instead, costliest first: module, gauge, index in the
# gauge's tree, instructions per call and the function called.
#   bash tools/perf/costs.sh [--print | --callbacks] [MODULE...]
set -euo pipefail
cd "$(dirname "$0")/../.."
print=0
callbacks=0
if [[ ${1:-} == --print ]]; then print=1; shift; fi
if [[ ${1:-} == --callbacks ]]; then callbacks=1; shift; fi
modules=("$@")
if ((${#modules[@]} == 0)); then
  for f in build/native/modules/korvan_*.so; do modules+=("$(basename "$f" .so)"); done
fi
targets=()
for m in "${modules[@]}"; do targets+=("korvan_${m#korvan_}"); done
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
  infn && /^cfn=/ { id = $0; sub(/^cfn=/, "", id); sub(/ .*/, "", id); callee = names[id] }
  END { emit() }' >"$out/callbacks"
if ((callbacks)); then
  sort -t$'\t' -k4,4gr "$out/callbacks"
  exit 0
fi
# The 32-bit build's static counts (static_count.sh), where its objects are
# built: per gauge, the median and the largest longest-path count of its
# callbacks, matched by function name.
: >"$out/static"
have_static=1
for m in "${targets[@]}"; do [[ -d build/win32/CMakeFiles/$m.dir ]] || have_static=0; done
if ((have_static)); then
  bash tools/perf/static_count.sh "${targets[@]}" >"$out/functions"
  # A size_t template argument reads 3ul natively and 3u in the 32-bit build.
  awk -F'\t' 'function norm(s,   out) {
      out = ""
      while (match(s, /[0-9]ul[,>]/)) { out = out substr(s, 1, RSTART) "u"; s = substr(s, RSTART + 3) }
      return out s
    }
    NR == FNR { len[$1 "\t" norm($2)] = $3; next }
    { k = $1 "\t" norm($5); print $1 "\t" $2 "\t" ((k in len) ? len[k] : "?") }' "$out/functions" "$out/callbacks" |
    sort -t$'\t' -k1,1 -k2,2 -k3,3g |
    awk -F'\t' '
      function flush() {
        if (key == "") return
        med = (m % 2) ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2
        printf "%s\t%s\t%s\n", key, (miss ? "?" : med), (miss ? "?" : s[m])
      }
      $1 "\t" $2 != key { flush(); key = $1 "\t" $2; m = 0; miss = 0 }
      { if ($3 == "?") miss = 1; else s[++m] = $3 }
      END { flush() }' >"$out/static"
fi
table=$(awk -F'\t' -v have_static="$have_static" '
  function flush(   st) {
    if (key == "") return
    st = have_static ? sprintf(" %s | %s |", (key2 in smed) ? smed[key2] : "-", (key2 in sworst) ? sworst[key2] : "-") : ""
    if (m > 0) {
      med = (m % 2) ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2
      printf "| %s | %s | %d | %.1f | %.1f | %.1f |%s %d | %d |\n", mod, gauge, m, med, s[int((m - 1) * 0.9) + 1], s[m], st, upd, con
    } else printf "| %s | %s | 0 | - | - | - |%s %d | %d |\n", mod, gauge, st, upd, con
  }
  BEGIN {
    if (have_static) {
      print "| Module | Gauge | Callbacks | Median | 90th percentile | Worst | 32-bit static median | 32-bit static worst | Full update | Service 14 |"
      print "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|"
    } else {
      print "| Module | Gauge | Callbacks | Median | 90th percentile | Worst | Full update | Service 14 |"
      print "|---|---|---:|---:|---:|---:|---:|---:|"
    }
  }
  FILENAME ~ /static$/ { smed[$1 "\t" $2] = $3; sworst[$1 "\t" $2] = $4; next }
  $1 " " $2 != key { flush(); key = $1 " " $2; key2 = $1 "\t" $2; mod = $1; gauge = $2; m = 0; upd = 0; con = 0 }
  $3 == "callback" { s[++m] = $4 }
  $3 == "update" { upd = $4 }
  $3 == "connect" { con = $4 }
  END { flush() }' "$out/static" "$out/rows")

machine="$(uname -m), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(valgrind --version)"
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
