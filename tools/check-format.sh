#!/usr/bin/env bash
# Fails when a C++ file of the project differs from .clang-format; prints the files and the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$format" ]; then
  echo "clang-format is not installed (tools/setup.sh clang-format)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
off=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  "$format" --dry-run --Werror "$f" >/dev/null 2>&1 || off+=("$f")
done
if [ ${#off[@]} -gt 0 ]; then
  printf 'These files differ from .clang-format (fix: clang-format -i FILE):\n' >&2
  printf '  %s\n' "${off[@]}" >&2
  exit 1
fi
