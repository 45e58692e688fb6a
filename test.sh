#!/usr/bin/env bash
# Sets up, builds and runs every test headless. Usage: ./test.sh [preset]   (default, asan)
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"

tools/setup.sh
export QT_QPA_PLATFORM=offscreen
if [ "${CI:-}" = true ]; then export LUMO_WERROR=ON; fi
cmake --preset "$preset" ${LUMO_WERROR:+-DLUMO_WERROR=$LUMO_WERROR} >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
