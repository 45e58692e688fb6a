# shellcheck shell=bash disable=SC2034,SC2154 # constants for the scripts that source this; they set probe
# Shared by the end-to-end test and tools/screenshots.sh (source it): a private virtual X display,
# the application started on it, and waiting for and clicking its windows with real input only.
# The caller sets `probe` (the e2e_image_probe binary) before using the screen functions.

readonly mainCaption="LUMOSample - ビデオ同時取込"
readonly chooserCaption="ビデオ設定ファイルの選択"
readonly saveCaption="ファイル保存"
readonly defaultFolder=/opt/TARK_LUMO/Video_IniFiles
readonly twipsPerPixel=15 # the virtual display runs at 96 DPI
readonly bound=20         # seconds any awaited window or change may take

export LC_ALL=C.UTF-8

skip() { echo "SKIP: $*"; exit 77; }
fail() {
    [ -n "${probe:-}" ] && [ -n "${DISPLAY:-}" ] && [ -n "${LUMO_E2E_SHOT:-}" ] && QT_QPA_PLATFORM=xcb "$probe" grab 0 "$LUMO_E2E_SHOT" 2>/dev/null
    echo "FAIL: $*"
    [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" | tail -n 20
    exit 1
}

# A scratch folder ($work) and the processes started in it, all gone when the script ends.
beginSession() {
    local tool
    for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || skip "$tool is not installed"; done
    work=$(mktemp -d "${TMPDIR:-/tmp}/lumo-e2e-XXXXXX")
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
    # A private home as well: a copy of the application outside its build folder runs as an
    # installed one, whose save dialog starts in the pictures folder of the home.
    mkdir "$work/home"
    export HOME="$work/home"
    unset XDG_CONFIG_HOME
    pids=()
    trap endSession EXIT
    # A test stopped by a time-out or a closed pipe still ends what it started.
    trap "exit 1" TERM INT HUP PIPE
}

endSession() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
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

# Starts the binary $1 in the folder $2. A machine's own default configuration folder would take
# the chooser elsewhere, so it is hidden behind an empty file system in a private mount space.
launch() {
    local -a command=("$1")
    if [ -d "$defaultFolder" ]; then
        echo "note: $defaultFolder exists on this machine; hidden from the application"
        unshare --mount true 2>/dev/null || skip "$defaultFolder exists and cannot be hidden (unshare --mount)"
        # shellcheck disable=SC2016 # the inner shell expands them
        command=(unshare --mount --propagation private sh -c 'mount -t tmpfs lumo-e2e "$0" && exec "$@"'
                 "$(dirname "$defaultFolder")" "${command[@]}")
    fi
    (cd "$2" && exec env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
        -u QT_FONT_DPI QT_QPA_PLATFORM=xcb "${command[@]}" >"$work/app.log" 2>&1) &
    pids+=($!)
}

# Prints the id of the visible window titled exactly $1, waiting for it at most $bound seconds.
waitForWindow() {
    timeout "$bound" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep . ||
        fail "no window \"$1\" within $bound s"
}

# Prints the id of the dialog titled exactly $1 once it has the keyboard focus, so that keys typed
# next reach it and not the window below.
waitForFocusedWindow() {
    local id deadline=$((SECONDS + bound))
    id=$(waitForWindow "$1") || fail "${id#FAIL: }"
    until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ]; do
        ((SECONDS < deadline)) || fail "window \"$1\" did not get the keyboard focus within $bound s"
        sleep 0.05
    done
    echo "$id"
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

# Waits for the main window and takes its place on the screen as the origin of every control.
mainX=0 mainY=0
findMainWindow() {
    local WINDOW X Y WIDTH HEIGHT SCREEN
    mainWindow=$(waitForWindow "$mainCaption")
    eval "$(xdotool getwindowgeometry --shell "$mainWindow")"
    mainX=$X mainY=$Y
}

# The design places (twips, relative to the main window's client area) of the controls used:
# left top width height.
declare -A place=(
    [cmdGrab]="1680 120 1215 435"
    [cmdFreerun]="3000 120 1215 435"
    [cmdSaveImage]="2400 5700 1815 435"
    [cmdDispFull]="3240 6720 735 435" # Frame4 at 120, 6480 plus the button's 3120, 240 inside it
    [display0]="4320 120 4095 3855"
    [display3]="8520 4080 4095 3855"
)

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

# A fingerprint of the middle of a display, clear of its scroll bars.
displayHash() {
    local x y w h
    read -r x y w h <<<"$(pixelsOf "$1")"
    QT_QPA_PLATFORM=xcb "$probe" screen $((x + w / 4)) $((y + h / 4)) $((w / 2)) $((h / 2))
}

# Waits until display $1 shows something other than the fingerprint $2; prints the new one.
waitForNewImage() {
    local deadline=$((SECONDS + bound)) now
    while ((SECONDS < deadline)); do
        now=$(displayHash "$1") || fail "cannot read the screen"
        [ "$now" != "$2" ] && { echo "$now"; return 0; }
        sleep 0.05
    done
    fail "$1 did not change within $bound s $3"
}

# Prints the text of the focused text box, copied through the clipboard.
copiedText() {
    local got deadline=$((SECONDS + bound))
    xdotool key ctrl+a ctrl+c
    until got=$(QT_QPA_PLATFORM=xcb "$probe" clipboard) && [ -n "$got" ]; do
        ((SECONDS < deadline)) || fail "nothing was copied from the text box within $bound s"
        sleep 0.05
    done
    xdotool key End
    echo "$got"
}

# Gives every character of $1 beyond ASCII a spare key of its own for the rest of the session
# (xmodmap, where installed). Otherwise xdotool binds a spare key for each press and unbinds it
# right after, and an application that reads the key after the unbinding loses the character:
# on a busy machine that happened for every one of thirty tries.
bindKeys() {
    local i c spare=()
    command -v xmodmap >/dev/null || return 0
    mapfile -t spare < <(xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2 }')
    for ((i = 0; i < ${#1}; i++)); do
        c=${1:i:1}
        (($(printf '%d' "'$c") > 127)) || continue
        xmodmap -pke | grep -q "U$(printf '%04X' "'$c")" && continue
        ((${#spare[@]} > 0)) || return 0
        xmodmap -e "keycode ${spare[0]} = U$(printf '%04X' "'$c")"
        spare=("${spare[@]:1}")
    done
}

# Types $1 into the focused, empty text box one character at a time, each checked before the
# next. A character beyond ASCII is typed through a key bound to it for the session (bindKeys);
# without xmodmap xdotool binds a spare key for each press, and an application busy at that moment
# reads the key after the unbinding and loses it, so that character is typed again. A trailing "#"
# keeps the box from being empty while it is checked.
typeText() {
    local i c attempt typed="" got
    bindKeys "$1"
    xdotool key numbersign
    for ((i = 0; i < ${#1}; i++)); do
        c=${1:i:1}
        for ((attempt = 1; ; attempt++)); do
            # A character outside the keyboard map is typed through a key xdotool remaps for it; a
            # slow application (a sanitized build) may read the key after the map is restored, so
            # it is given time and more tries.
            ((attempt <= 30)) || fail "xdotool could not type \"$c\" of \"$1\""
            ((attempt == 1)) || sleep 0.2
            xdotool key Left
            xdotool type "$c"
            got=$(copiedText) || fail "${got#FAIL: }"
            [ "$got" = "$typed$c#" ] && break
            echo "note: typing \"$c\" gave \"$got\"; typing it again"
            # Only the last character can be wrong: take it back.
            [ "$got" = "$typed#" ] || xdotool key Left BackSpace End
        done
        typed+=$c
    done
    xdotool key End BackSpace
    got=$(copiedText) || fail "${got#FAIL: }"
    [ "$got" = "$1" ] || fail "the text box holds \"$got\", not \"$1\""
}
