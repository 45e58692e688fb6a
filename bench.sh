#!/usr/bin/env bash
# Builds the benchmarks with the bench preset and runs them: Google Benchmark's JSON goes to
# build/bench/results.json, then one line per target ratio of medians,
# "ratio NAME VALUE target T VERDICT" (VERDICT met, NOT met, or reported for a ratio without a target).
# Usage: ./bench.sh [extra Google Benchmark options, e.g. --benchmark_filter=BM_Paint]
set -euo pipefail
cd "$(dirname "$0")"

# OpenCV is the peer for the benchmarks alone; jq reads the results.
tools/setup.sh libbenchmark-dev libopencv-dev jq
cmake --preset bench >/dev/null
cmake --build --preset bench --target lumo_bench

results=build/bench/results.json
# Repetitions interleaved at random, so that a slow spell of the machine spreads over every
# benchmark instead of spoiling one side of a ratio.
QT_QPA_PLATFORM=offscreen build/bench/bench/lumo_bench --benchmark_format=json \
  --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 "$@" >"$results"
echo "Results: $results"
jq -r -f bench/ratios.jq "$results"
