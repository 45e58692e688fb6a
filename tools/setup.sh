#!/usr/bin/env bash
# Installs the Debian packages the build needs, skipping those already installed.
# Usage: tools/setup.sh [extra packages...]
# Another installation (unattended upgrades, a second set-up) may hold the package manager's lock:
# the script then waits for it, at most LUMO_APT_LOCK_WAIT seconds (default 600), saying so.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins libgl-dev libgtest-dev libgmock-dev
          fonts-noto-cjk qt6-translations-l10n qt6-image-formats-plugins libaravis-dev libusb-1.0-0-dev
          libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base
          gstreamer1.0-plugins-good libgstrtspserver-1.0-dev libxcb1-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

lockWait=${LUMO_APT_LOCK_WAIT:-600}
[[ $lockWait =~ ^[0-9]+$ ]] || { echo "tools/setup.sh: LUMO_APT_LOCK_WAIT must be a number of seconds" >&2; exit 2; }
deadline=$((SECONDS + lockWait))
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# apt-get with a bounded wait for the lock. DPkg::Lock::Timeout makes apt wait for dpkg's lock
# itself, but "apt-get update" waits for no lock at all (the package lists have their own), so a
# failure on a lock is retried here until the deadline; the short timeout per attempt lets the
# operator read why nothing happens.
lockFailure='Could not get lock|Unable to (acquire|lock)'
aptGet() {
  local told=""
  while true; do
    if $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=10 "$@" 2>"$log"; then
      cat "$log" >&2
      return 0
    fi
    if ! grep -qE "$lockFailure" "$log"; then
      cat "$log" >&2
      return 1
    fi
    if ((SECONDS >= deadline)); then
      cat "$log" >&2
      echo "tools/setup.sh: gave up after ${lockWait} s: another package installation still holds the lock;" \
        "run this again when it has finished" >&2
      return 1
    fi
    if [ -z "$told" ]; then
      echo "tools/setup.sh: another package installation holds the package manager's lock;" \
        "waiting up to $((deadline - SECONDS)) s more. apt-get: $(grep -m 1 -E "$lockFailure" "$log" | sed 's/^E: //')" >&2
      told=yes
    fi
    sleep 5
  done
}

aptGet update -qq
aptGet install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
