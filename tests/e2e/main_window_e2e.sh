#!/usr/bin/env bash
# Drives the real application on a virtual X display with real keyboard and mouse input only: picks
# a board configuration in the chooser, grabs, runs and stops Freerun, fits the displays and saves
# the four channel images under a Japanese name through the save dialog, then checks the files.
# Usage: main_window_e2e.sh LUMOSAMPLE IMAGE_PROBE SAMPLE_INI
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail

app=$1 probe=$2 sample=$3
readonly imageName="検査画像_テスト"
readonly boardWidth=400 boardHeight=300
# shellcheck source=main_window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/main_window_session.sh"

# The case: a folder with one board configuration of a size no default has, and a copy of the
# binary outside its build folder, which runs as an installed copy: its save dialog starts in the
# pictures folder of the session's private home, made there by the application.
beginSession
mkdir -p "$work/case" "$work/bin"
sed -e "s/^width=.*/width=$boardWidth/" -e "s/^height=.*/height=$boardHeight/" "$sample" >"$work/case/board.ini"
cp "$app" "$work/bin/lumosample"

startDisplay
launch "$work/bin/lumosample" "$work/case"

# The chooser opens with the focus on the drive list; its focus order runs drive list, folder
# list, file list, OK. Space selects the file the file list made current on entry.
waitForFocusedWindow "$chooserCaption" >/dev/null
xdotool key Tab Tab space Tab space
waitUntilGone "$chooserCaption"

findMainWindow
expectNoMessageBox "after the board was opened"

before=$(displayHash display0)
click cmdGrab
afterGrab=$(waitForNewImage display0 "$before" "after Grab")
click cmdFreerun
firstFrame=$(waitForNewImage display0 "$afterGrab" "after Freerun")
waitForNewImage display0 "$firstFrame" "while Freerun runs" >/dev/null
click cmdFreerun
click cmdDispFull
click cmdSaveImage

# The save dialog opens with the focus on Cancel; its focus order runs Cancel, OK, file list,
# folder list, drive list, name box, so five tabs reach the name box and two more reach OK.
# Timer ticks go on while the dialog is open, so a Freerun that did not stop would still change
# display 0 while the name is read back.
waitForFocusedWindow "$saveCaption" >/dev/null
xdotool key Tab Tab Tab Tab Tab
typeText "$imageName"
stopped=$(displayHash display0)
[ "$(copiedText)" = "$imageName" ] || fail "the name box lost its text"
[ "$(displayHash display0)" = "$stopped" ] || fail "display 0 still changes after Freerun was stopped"
xdotool key Tab Tab space
waitUntilGone "$saveCaption"
expectNoMessageBox "after saving"

# The name has no dot, so the dialog adds the default extension; a dot in a folder of the path
# (a TMPDIR such as /tmp/e2e.dot) does not count.
readonly extension=.bmp
pictures=$HOME/Pictures
files=()
for channel in 0 1 2 3; do
    files+=("$pictures/${channel}_$imageName$extension")
done
deadline=$((SECONDS + bound))
for file in "${files[@]}"; do
    until [ -f "$file" ]; do
        ((SECONDS < deadline)) || fail "missing $(basename "$file") in $pictures; saved: $(cd "$pictures" 2>/dev/null && ls)"
        sleep 0.05
    done
done

sizes=$(QT_QPA_PLATFORM=offscreen "$probe" size "${files[@]}") || fail "a saved file does not decode"
mapfile -t decoded <<<"$sizes"
for channel in 0 1 2 3; do
    read -r size levels <<<"${decoded[channel]}"
    [ "$size" = "${boardWidth}x$boardHeight" ] || fail "channel $channel saved $size, not ${boardWidth}x$boardHeight"
done
read -r size levels <<<"${decoded[0]}"
((levels > 1)) || fail "channel 0 saved a blank image, not the grabbed test pattern"
echo "PASS: four files of ${boardWidth}x$boardHeight saved as ?_$imageName$extension"
