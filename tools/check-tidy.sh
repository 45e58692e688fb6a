#!/usr/bin/env bash
# Runs the project's .clang-tidy over every source file of src/ and tests/ that the build compiles
# and fails on any finding. Usage: tools/check-tidy.sh BUILD_DIR   (a build with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: tools/check-tidy.sh BUILD_DIR}"
tidy=$(command -v clang-tidy || command -v clang-tidy-14 || true)
if [ -z "$tidy" ]; then
  echo "clang-tidy is not installed (tools/setup.sh clang-tidy)" >&2
  exit 1
fi
# The files the build compiles, so that each is checked with its own flags (Qt's generated files
# in the build folder are not ours).
mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" \
  | grep -F -e "$PWD/src/" -e "$PWD/tests/" | sort -u)
if ! printf '%s\n' "${files[@]}" | grep -qF "$PWD/tests/"; then
  echo "no source of src/ and tests/ in $build/compile_commands.json (a build with LUMO_TESTS=ON)" >&2
  exit 1
fi
# Half the cores: ctest runs the other tests beside it; LUMO_TIDY_JOBS sets another number.
jobs="${LUMO_TIDY_JOBS:-$(( $(nproc) / 2 > 1 ? $(nproc) / 2 : 1 ))}"
# One run at a time on a machine: several checkouts testing at once would otherwise start a few
# dozen clang-tidy processes together and run out of memory.
exec 9>"${TMPDIR:-/tmp}/lumo-check-tidy.lock"
flock 9
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 4 "$tidy" -p "$build" --quiet >"$log" 2>&1; then
  grep -E -A3 '(warning|error):' "$log" >&2 || cat "$log" >&2
  echo "clang-tidy found the above in src/ or tests/ (see .clang-tidy)" >&2
  exit 1
fi
