#!/usr/bin/env bash
# Takes the README's screenshots from the real application on a virtual display: the main window
# with the four channels of the replaying sample board, the configuration chooser and the save
# dialog. Usage: tools/screenshots.sh [build folder]   (default build/default, which has the image
# probe of the tests; writes docs/*.png)
# The application runs as an operator's installed copy does, so that no build path shows: a copy
# of the binary outside the build folder, in a private mount space where the samples are the
# board's configuration folder /opt/TARK_LUMO/Video_IniFiles and the home is /home/operator, whose
# pictures folder the save dialog starts in.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
buildDir=${1:-build/default}

tools/setup.sh xvfb xauth xdotool
[ -f "$buildDir/CMakeCache.txt" ] || cmake --preset default -B "$buildDir" >/dev/null
cmake --build "$buildDir" --target lumosample e2e_image_probe >/dev/null
probe=$root/$buildDir/tests/e2e/e2e_image_probe
# shellcheck source-path=SCRIPTDIR/.. source=tests/e2e/main_window_session.sh
source tests/e2e/main_window_session.sh

saveWindow() {
    QT_QPA_PLATFORM=xcb "$probe" grab "$1" "$root/docs/$2" || fail "cannot save $2"
    echo "docs/$2"
}

beginSession
startDisplay
mkdir "$work/bin"
cp "$root/$buildDir/src/app/lumosample" "$work/bin/lumosample"
unshare --mount true 2>/dev/null || fail "a private mount space is needed (unshare --mount, as root)"
cat >"$work/installed.sh" <<'EOF_LAUNCH'
#!/bin/sh
# Starts $binary as an installed copy with $samples as the configuration folder; the tmpfs mounts
# hide the machine's own /opt and /home from it alone.
exec unshare --mount --propagation private sh -c '
    set -e
    mount -t tmpfs lumo-opt /opt
    mkdir -p /opt/TARK_LUMO/Video_IniFiles /home
    cp -R "$samples"/. /opt/TARK_LUMO/Video_IniFiles/
    mount -t tmpfs lumo-home /home
    mkdir /home/operator
    cd /home/operator
    HOME=/home/operator exec "$binary"'
EOF_LAUNCH
chmod +x "$work/installed.sh"
export samples=$root/samples binary=$work/bin/lumosample
launch "$work/installed.sh" "$work"

# The chooser lists the samples by name, ignoring case; the replaying board is picked.
chooser=$(waitForFocusedWindow "$chooserCaption")
index=$(cd samples && ls -- *.ini | sort -f | grep -nx replay.ini | cut -d: -f1)
xdotool key Tab Tab space
for ((i = 1; i < index; i++)); do xdotool key Down; done
saveWindow "$chooser" chooser.png
xdotool key Tab space
waitUntilGone "$chooserCaption"

# One grab per channel: after each grab the focus is on Grab, seven tabs away from the channel list.
findMainWindow
expectNoMessageBox "after the board was opened"
click cmdDispFull
before=$(displayHash display3)
for _ in 1 2 3; do
    click cmdGrab
    xdotool key Tab Tab Tab Tab Tab Tab Tab Down
done
click cmdGrab
waitForNewImage display3 "$before" "after grabbing channel 3" >/dev/null
saveWindow "$mainWindow" main-window.png

click cmdSaveImage
saveDialog=$(waitForFocusedWindow "$saveCaption")
xdotool key Tab Tab Tab Tab Tab
typeText "検査画像"
saveWindow "$saveDialog" save-dialog.png
xdotool key Tab space
waitUntilGone "$saveCaption"
