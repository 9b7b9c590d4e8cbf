#!/usr/bin/env bash
# Builds the fuzzers (preset `fuzz`) and runs each one for SECONDS (default 60)
# from its committed seed corpus, new inputs going to a scratch folder, as
# many at once as the machine has cores. Exits non-zero, with the crashing
# input saved under build/fuzz/findings/, when a fuzzer finds a fault.
#   bash tests/fuzz/run.sh [SECONDS] [MODULE...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
modules=("$@")
if ((${#modules[@]} == 0)); then
  for f in build/fuzz/fuzzers/korvan-fuzz-*; do modules+=("${f##*/korvan-fuzz-}"); done
fi
mkdir -p build/fuzz/findings build/fuzz/logs

fuzz_one() {
  local m=$1 seeds=tests/fuzz/corpus/$1 work=build/fuzz/corpus/$1
  mkdir -p "$seeds" "$work"
  rm -f build/fuzz/findings/"$m"-*
  KORVAN_MODULES_DIR=build/fuzz/modules ASAN_OPTIONS=detect_leaks=0 \
    build/fuzz/fuzzers/korvan-fuzz-"$m" -max_total_time="$seconds" -max_len=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix=build/fuzz/findings/"$m"- "$work" "$seeds" \
    >build/fuzz/logs/"$m".log 2>&1 || true
}

jobs_max=$(nproc)
for m in "${modules[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs_max)); do wait -n || true; done
  fuzz_one "$m" &
done
wait

status=0
for m in "${modules[@]}"; do
  echo "== $m: ${seconds}s"
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss|==[0-9]+==ERROR|SUMMARY|.*handed the host|INFO: Loaded)' \
    build/fuzz/logs/"$m".log | tail -n 8 || true
  if ls build/fuzz/findings/"$m"-* >/dev/null 2>&1; then
    echo "$m: finding saved in build/fuzz/findings/ (log: build/fuzz/logs/$m.log)"
    status=1
  fi
done
exit $status
