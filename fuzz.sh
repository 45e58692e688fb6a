#!/usr/bin/env bash
# Fuzzes the configuration path: backend choice, camera and simulated board files.
# Usage: ./fuzz.sh [SECONDS] [BUILD_DIR]   (default 60, build/fuzz)
# Seeds: fuzz/corpus and samples/; what libFuzzer learns goes to BUILD_DIR/corpus, crashes to
# BUILD_DIR/artifacts. Exits non-zero on a crash, a sanitizer report, a timeout or too much memory.
set -euo pipefail
cd "$(dirname "$0")"
seconds="${1:-60}"
build="${2:-build/fuzz}"

cmake --preset fuzz -B "$build" ${LUMO_WERROR:+-DLUMO_WERROR=$LUMO_WERROR} >/dev/null
cmake --build "$build" --target board_config_fuzz
mkdir -p "$build/corpus" "$build/artifacts"
# GLib is built without frame pointers: its allocations are walked in full, so that their
# one-time leaks meet the suppressions.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# A grab of the largest board allowed takes well under a second; 20 s means a hang. The memory
# limits sit above what the largest board may hold (64 Mi pixels, grey and binary planes, pools).
"$build/fuzz/board_config_fuzz" \
  -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -malloc_limit_mb=512 -max_len=1048576 \
  -dict=fuzz/board.dict -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
  "$build/corpus" fuzz/corpus samples
