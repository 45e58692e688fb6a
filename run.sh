#!/usr/bin/env bash
# Sets up, builds and starts the optimised release build (build/release); its chooser opens on the
# sample configurations.
set -euo pipefail
cd "$(dirname "$0")"

tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  echo "No display found: run it under a virtual one, for example: xvfb-run -a ./run.sh"
  exit 1
fi

# The chooser starts in the application's current folder when the default folder is absent.
cd samples
exec ../build/release/src/app/lumosample "$@"
