#!/usr/bin/env bash
# Installs what is missing (Debian, as root), builds the native tree (modules,
# host, tools, tests, art), the 32-bit Windows gauge modules, the 32-bit x86
# Linux build whose instructions tools/perf/costs.sh counts under qemu-i386,
# and the panel previews.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build pkg-config libcairo2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
          g++-mingw-w64-i686 binutils-mingw-w64-i686 valgrind clang libclang-rt-14-dev libcpp-httplib-dev chromium
          g++-multilib qemu-user)
# The browser test's driver comes from npm: Debian's Node.js where there is none.
command -v npm >/dev/null || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's packages, as locked in tests/browser/package-lock.json.
if [[ ! tests/browser/node_modules/.package-lock.json -nt tests/browser/package-lock.json ]]; then
  (cd tests/browser && npm ci --no-audit --no-fund)
fi

cmake --preset native
cmake --build --preset native
cmake --preset windows
cmake --build --preset windows
cmake --preset i386
cmake --build --preset i386
# The panel previews, then the contact sheets and the release package (after
# the windows build).
cmake --build --preset native --target previews
cmake --build --preset native --target release
for so in build/native/modules/korvan_*.so; do
  m=$(basename "$so" .so)
  compgen -G "build/native/previews/$m/*-day.png" >/dev/null || { echo "no previews of $m" >&2; exit 1; }
done
echo "gauge modules: $(ls build/win32/gau/*.gau | tr '\n' ' ')"
