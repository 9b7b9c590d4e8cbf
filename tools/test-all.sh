#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build-all.sh
KORVAN_REQUIRE_GAU=1 ctest --preset native --output-on-failure -j"$(nproc)"
# The 32-bit code (preset i386, run under qemu-i386) against the native code.
bash tools/perf/check32.sh

# The whole suite once more with AddressSanitizer and UndefinedBehaviorSanitizer.
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize --output-on-failure -j"$(nproc)"

# A short run of every gauge fuzzer (clang, libFuzzer, the same sanitizers)
# from its committed seed corpus.
bash tests/fuzz/run.sh 60
