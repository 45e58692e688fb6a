#!/usr/bin/env bash
# Sets up, builds and runs every test headless. Usage: ./test.sh [preset]   (default, asan)
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"

# Xvfb and xdotool drive the real window end to end, under openbox (wmctrl maximises, x11-utils
# reads the frames) where a window manager matters, xmodmap (x11-xserver-utils) binds keys to the
# characters typed beyond ASCII; dpkg-dev finds the .deb's library
# dependencies, lintian, appstream and desktop-file-utils check the package; clang builds the fuzz
# target.
tools/setup.sh xvfb xauth xdotool openbox wmctrl x11-utils x11-xserver-utils dpkg-dev lintian appstream desktop-file-utils \
  clang libclang-rt-14-dev libbenchmark-dev clang-format clang-tidy

# Every C++ file keeps the project's .clang-format.
tools/check-format.sh
export QT_QPA_PLATFORM=offscreen
if [ "${CI:-}" = true ]; then export LUMO_WERROR=ON; fi
# The benchmarks are built (so they cannot rot) but never run here; ./bench.sh runs them.
cmake --preset "$preset" -DLUMO_BENCH=ON ${LUMO_WERROR:+-DLUMO_WERROR=$LUMO_WERROR} >/dev/null
cmake --build --preset "$preset"
# The package test checks the package of the release build, so that build is made here exactly as
# ./run.sh makes it (no -Werror, no benchmarks): the two commands never rebuild each other's work.
if [ "$preset" = default ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release
fi
ctest --preset "$preset" -j "$(nproc)"

# A short fuzz of the board's configuration file; ./fuzz.sh SECONDS runs a longer one.
if [ "$preset" = default ]; then
  ./fuzz.sh "${LUMO_FUZZ_SMOKE_SECONDS:-30}" >build/fuzz-smoke.log 2>&1 || { tail -n 60 build/fuzz-smoke.log; exit 1; }
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' build/fuzz-smoke.log || true
fi
