#!/usr/bin/env bash
# Drives the real application on a virtual X display with real keyboard and mouse input only: picks
# a board configuration in the chooser, grabs, runs and stops Freerun, fits the displays and saves
# the four channel images under a Japanese name through the save dialog, then checks the files.
# Usage: main_window_e2e.sh LUMOSAMPLE IMAGE_PROBE SAMPLE_INI
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail

app=$1 probe=$2 sample=$3
readonly mainCaption="LUMOSample - ビデオ同時取込"
readonly chooserCaption="ビデオ設定ファイルの選択"
readonly saveCaption="ファイル保存"
readonly imageName="検査画像_テスト"
readonly defaultFolder=/opt/TARK_LUMO/Video_IniFiles
readonly twipsPerPixel=15 # the virtual display runs at 96 DPI
readonly boardWidth=400 boardHeight=300
readonly bound=20 # seconds any awaited window or change may take

export LC_ALL=C.UTF-8

skip() { echo "SKIP: $*"; exit 77; }
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || skip "$tool is not installed"; done

work=$(mktemp -d "${TMPDIR:-/tmp}/lumo-e2e-XXXXXX")
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; wait "${pids[i]}" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" | tail -n 20
    exit 1
}

# Starts Xvfb on the first free display of :91..:99 and waits until it answers.
startDisplay() {
    local n pid deadline
    for n in 91 92 93 94 95 96 97 98 99; do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$work/xvfb.log" 2>&1 &
        pid=$!
        export DISPLAY=":$n"
        deadline=$((SECONDS + bound))
        while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do
            if xdotool getdisplaygeometry >/dev/null 2>&1; then
                pids+=("$pid")
                return 0
            fi
            sleep 0.05
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    fail "no free X display among :91..:99"
}

# Prints the id of the visible window titled exactly $1, waiting for it at most $bound seconds.
waitForWindow() {
    timeout "$bound" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep . ||
        fail "no window \"$1\" within $bound s"
}

waitUntilGone() {
    local deadline=$((SECONDS + bound))
    while xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "window \"$1\" still open after $bound s"
        sleep 0.05
    done
}

# An error box the application shows means a step went wrong; its title names the kind.
expectNoMessageBox() {
    local title
    for title in "エラー" "保存失敗" "LUMOSample"; do
        if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
            fail "a message box \"$title\" is open $1"
        fi
    done
}

# Window-relative design places (twips) of the controls the test clicks: left top width height.
declare -A place=(
    [cmdGrab]="1680 120 1215 435"
    [cmdFreerun]="3000 120 1215 435"
    [cmdSaveImage]="2400 5700 1815 435"
    [cmdDispFull]="3240 6720 735 435" # Frame4 at 120, 6480 plus the button's 3120, 240 inside it
    [display0]="4320 120 4095 3855"
)

mainX=0 mainY=0
# Prints the screen rectangle in pixels of a control: x y width height.
pixelsOf() {
    local left top width height
    read -r left top width height <<<"${place[$1]}"
    echo $((mainX + left / twipsPerPixel)) $((mainY + top / twipsPerPixel)) $((width / twipsPerPixel)) $((height / twipsPerPixel))
}

click() {
    local x y w h
    read -r x y w h <<<"$(pixelsOf "$1")"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

# A fingerprint of the middle of display 0, where the moving test pattern is drawn.
displayHash() {
    local x y w h
    read -r x y w h <<<"$(pixelsOf display0)"
    QT_QPA_PLATFORM=xcb "$probe" screen $((x + w / 4)) $((y + h / 4)) $((w / 2)) $((h / 2))
}

# Waits until display 0 shows something other than the fingerprint $1; prints the new one.
waitForNewImage() {
    local deadline=$((SECONDS + bound)) now
    while ((SECONDS < deadline)); do
        now=$(displayHash) || fail "cannot read the screen"
        [ "$now" != "$1" ] && { echo "$now"; return 0; }
        sleep 0.05
    done
    fail "display 0 did not change within $bound s $2"
}

# Starts the application in the case folder; a machine's own default configuration folder would
# take the chooser elsewhere, so it is hidden behind an empty file system in a private mount space.
launch() {
    local -a command=("$work/bin/lumosample")
    if [ -d "$defaultFolder" ]; then
        echo "note: $defaultFolder exists on this machine; hidden from the application under test"
        unshare --mount true 2>/dev/null || skip "$defaultFolder exists and cannot be hidden (unshare --mount)"
        command=(unshare --mount --propagation private sh -c 'mount -t tmpfs lumo-e2e "$0" && exec "$@"'
                 "$(dirname "$defaultFolder")" "${command[@]}")
    fi
    (cd "$work/case" && exec env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
        -u QT_FONT_DPI QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" "${command[@]}" >"$work/app.log" 2>&1) &
    pids+=($!)
}

# The case: a folder with one board configuration of a size no default has, and a private copy of
# the binary, since the save dialog starts in the folder of the executable.
mkdir -p "$work/case" "$work/bin" "$work/runtime"
chmod 700 "$work/runtime"
sed -e "s/^width=.*/width=$boardWidth/" -e "s/^height=.*/height=$boardHeight/" "$sample" >"$work/case/board.ini"
cp "$app" "$work/bin/lumosample"

startDisplay
launch

# The chooser opens with the focus on the drive list; its focus order runs drive list, folder
# list, file list, OK. Space selects the file the file list made current on entry.
waitForWindow "$chooserCaption" >/dev/null
xdotool key Tab Tab space Tab space
waitUntilGone "$chooserCaption"

main=$(waitForWindow "$mainCaption")
eval "$(xdotool getwindowgeometry --shell "$main")"
mainX=$X mainY=$Y
expectNoMessageBox "after the board was opened"

before=$(displayHash)
click cmdGrab
afterGrab=$(waitForNewImage "$before" "after Grab")
click cmdFreerun
firstFrame=$(waitForNewImage "$afterGrab" "after Freerun")
waitForNewImage "$firstFrame" "while Freerun runs" >/dev/null
click cmdFreerun
click cmdDispFull
click cmdSaveImage

# The save dialog opens with the focus on Cancel; its focus order runs Cancel, OK, file list,
# folder list, drive list, name box, so five tabs reach the name box and two more reach OK.
waitForWindow "$saveCaption" >/dev/null
xdotool key Tab Tab Tab Tab Tab
xdotool type --delay 30 "$imageName"
xdotool key Tab Tab space
waitUntilGone "$saveCaption"
expectNoMessageBox "after saving"

# The dialog adds the default extension only when the whole path holds no dot.
extension=.bmp
[[ "$work/bin/$imageName" == *.* ]] && extension=
files=()
for channel in 0 1 2 3; do
    files+=("$work/bin/${channel}_$imageName$extension")
done
deadline=$((SECONDS + bound))
for file in "${files[@]}"; do
    until [ -f "$file" ]; do
        ((SECONDS < deadline)) || fail "missing $(basename "$file"); saved: $(cd "$work/bin" && ls)"
        sleep 0.05
    done
done

mapfile -t decoded < <(QT_QPA_PLATFORM=offscreen "$probe" size "${files[@]}") || fail "a saved file does not decode"
for channel in 0 1 2 3; do
    read -r size levels <<<"${decoded[channel]}"
    [ "$size" = "${boardWidth}x$boardHeight" ] || fail "channel $channel saved $size, not ${boardWidth}x$boardHeight"
done
read -r size levels <<<"${decoded[0]}"
((levels > 1)) || fail "channel 0 saved a blank image, not the grabbed test pattern"
echo "PASS: four files of ${boardWidth}x$boardHeight saved as ?_$imageName$extension"
