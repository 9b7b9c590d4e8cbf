#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build-all.sh
KORVAN_REQUIRE_GAU=1 ctest --preset native --output-on-failure -j"$(nproc)"
