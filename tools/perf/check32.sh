#!/usr/bin/env bash
# The 32-bit code computes what the native code computes: every element
# callback of every module, in the state korvan-callcost prepares (every cell
# registered and connected, lamps lit, needles moved, panels lit) and with
# every cell at hostile values in turn, returns the same value to the last bit
# and leaves the same element flags in the native build and in the 32-bit
# build run under qemu-i386.
#   bash tools/perf/check32.sh [MODULE...]
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/perf/modules.sh "$@"
cmake --build --preset native --target korvan-callcost "${targets[@]}" >/dev/null
[[ -f build/i386/build.ninja ]] || cmake --preset i386 >/dev/null
cmake --build --preset i386 --target korvan-callcost "${targets[@]}" >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build/native/tools/perf/korvan-callcost --values "${modules[@]}" >"$out/native"
qemu-i386 build/i386/tools/perf/korvan-callcost --values "${modules[@]}" >"$out/i386"
if ! diff "$out/native" "$out/i386" >"$out/diff"; then
  echo "check32: the 32-bit code differs from the native code (label, value, flags; < native, > 32-bit):" >&2
  head -40 "$out/diff" >&2
  exit 1
fi
echo "check32: $(wc -l <"$out/native") callback results (${#modules[@]} modules, 9 states): the same values and flags natively and in the 32-bit code"
