#!/bin/bash
# Regenerates the cell contract and the sample panel configuration
# (docs/contract/) from every module the native build declares: builds what
# they need, then runs every gauge through the stand-in host. Run it from
# anywhere after adding or changing a module, and commit docs/contract/.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/native/CMakeCache.txt ] || cmake --preset native
cmake --build --preset native --target contract
