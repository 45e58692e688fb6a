#!/usr/bin/env bash
# The real application under a real window manager (openbox), whose frame the window learns only
# after its first showing: the grid of displays follows the window's outer size, frame included,
# after start-up, a resize, a maximise and a restore; the chooser is centred by its frame; and
# "Full" on a 640 x 480 image fills display 0's width. Every place is measured on the screen.
# Usage: window_frame_e2e.sh LUMOSAMPLE IMAGE_PROBE
# Exits 77 (skipped) when Xvfb, xdotool, openbox, wmctrl or xprop is missing.
set -euo pipefail

app=$1 probe=$2
# shellcheck source=main_window_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/main_window_session.sh"

for tool in openbox wmctrl xprop xwininfo; do command -v "$tool" >/dev/null || skip "$tool is not installed"; done
beginSession
mkdir -p "$work/case"
# Four black pictures: nothing on a display has the window's own colour, so that each display is
# one run of other colours along any line across it.
printf '[board]\ntype=6\nwidth=640\nheight=480\n' >"$work/case/board.ini"
for channel in 0 1 2 3; do printf '[channel%d]\nsource=black\n' "$channel" >>"$work/case/board.ini"; done

startDisplay
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
deadline=$((SECONDS + bound))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    ((SECONDS < deadline)) || fail "openbox did not start within $bound s"
    sleep 0.05
done
launch "$app" "$work/case"

# The frame of window $1 on the screen, frame included: x y width height; and its client area's
# place: clientX clientY.
frameOf() {
    local id=$1 info x y w h l r t b
    info=$(xwininfo -id "$id")
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
    read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)
    [ -n "${b:-}" ] || { echo "none"; return; }
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) "$x" "$y"
}

# Twips to whole pixels, as the window converts them (nearest, halves away from zero).
px() { awk -v t="$1" 'BEGIN { printf "%d", int(t / 15 + 0.5) }'; }

# What the grid should be for the main window's outer size: display width and height, the right
# column's left edge, the grid's right and bottom edges, in pixels of the client area.
expectedGrid() {
    local outerW=$1 outerH=$2 w h
    w=$(px "$(awk -v o="$outerW" 'BEGIN { printf "%.4f", (o * 15 - 4320 - 200) / 2 }')")
    h=$(px "$(awk -v o="$outerH" 'BEGIN { printf "%.4f", (o * 15 - 120 - 500) / 2 }')")
    local left1 top2
    left1=$(px $((4320 + w * 15 + 50)))
    top2=$(px $((120 + h * 15 + 50)))
    echo "$w $h $left1 $((left1 + w)) $((top2 + h))"
}

# The runs of colour other than the window's own along a line of the main window's client area:
# "start length" each, from the client's left or top edge.
runsAlong() { # clientX clientY x y length h|v
    local base=$1 other=$2 x=$3 y=$4 length=$5 axis=$6 from background
    QT_QPA_PLATFORM=xcb "$probe" line $((base + x)) $((other + y)) "$length" "$axis" >"$work/runs" ||
        fail "cannot read the screen"
    background=$(head -n 1 "$work/runs" | awk '{print $3}')
    from=$([ "$axis" = h ] && echo "$x" || echo "$y")
    # Neighbouring runs of other colours (a display's picture and its empty part) count as one.
    awk -v bg="$background" -v from="$from" '
        $3 != bg { if (start < 0) start = $1; end = $1 + $2; next }
        { if (start >= 0) print from + start, end - start; start = -1 }
        BEGIN { start = -1 }
        END { if (start >= 0) print from + start, end - start }' "$work/runs"
}

# Measures the displays on the screen: display 0's left, top, width and height, the right
# column's left edge, the grid's right and bottom edges.
measuredGrid() {
    local frame clientX clientY w h across down
    frame=$(frameOf "$mainWindow")
    read -r _ _ _ _ clientX clientY <<<"$frame"
    # Across the upper row at its middle, from just right of the left column; down the left
    # column of displays near display 0's right edge, clear of its health line.
    across=$(runsAlong "$clientX" "$clientY" 283 60 990 h | head -n 2 | tr '\n' ' ')
    read -r left0 w0 left1 w1 <<<"$across"
    down=$(runsAlong "$clientX" "$clientY" $((left0 + w0 - 6)) 0 1000 v | head -n 2 | tr '\n' ' ')
    read -r top0 h0 top2 h2 <<<"$down"
    echo "$left0 $top0 $w0 $h0 $left1 $((left1 + w1)) $((top2 + h2))"
}

# Waits until the grid on the screen is the one the outer size gives: window manager, window and
# screen settle in their own time. $1 names the moment.
checkGrid() {
    local frame outerW outerH expected measured want deadline=$((SECONDS + bound))
    while :; do
        frame=$(frameOf "$mainWindow")
        read -r _ _ outerW outerH _ _ <<<"$frame"
        expected=$(expectedGrid "$outerW" "$outerH")
        read -r w h left1 right bottom <<<"$expected"
        want="288 8 $w $h $left1 $right $bottom"
        measured=$(measuredGrid)
        [ "$measured" = "$want" ] && break
        ((SECONDS < deadline)) ||
            fail "$1: outer ${outerW}x$outerH; displays (left0 top0 w h left1 right bottom) $measured, not $want"
        sleep 0.1
    done
    echo "ok: $1: outer ${outerW}x$outerH, display 0 ${w}x$h, grid right $right, bottom $bottom"
}

# The chooser, centred on the 1280 x 1024 screen by its frame.
chooser=$(waitForFocusedWindow "$chooserCaption") || fail "${chooser#FAIL: }"
deadline=$((SECONDS + bound))
while :; do
    read -r fx fy fw fh _ _ <<<"$(frameOf "$chooser")"
    dx=$((2 * fx + fw - 1280)) dy=$((2 * fy + fh - 1024))
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)) && break
    ((SECONDS < deadline)) || fail "the chooser's frame ${fw}x$fh sits at $fx,$fy: off the screen's centre by $((dx / 2)),$((dy / 2)) px"
    sleep 0.1
done
echo "ok: the chooser's frame ${fw}x$fh is centred"
xdotool key Tab Tab space Tab space
waitUntilGone "$chooserCaption"
findMainWindow
expectNoMessageBox "after the board was opened"

# "Full" on the 640 x 480 picture of channel 0 as soon as the window is framed: display 0 is
# 273 px wide, so the zoom is 273 / 640 and the picture fills the display's width, not a pixel
# short (272 px from the inner size, zoom 0.425). The picture then fits every display, and no
# scroll bar is left to break the lines measured after it. Full is clicked again until the window
# manager has framed the window.
read -r _ _ outerW outerH mainX mainY <<<"$(frameOf "$mainWindow")"
read -r w0 _ <<<"$(expectedGrid "$outerW" "$outerH")"
deadline=$((SECONDS + bound))
while :; do
    click cmdDispFull
    sleep 0.1
    QT_QPA_PLATFORM=xcb "$probe" line $((mainX + 283)) $((mainY + 108)) 300 h >"$work/runs" || fail "cannot read the screen"
    picture=$(awk '$3 == "000000" { print $1 + 283, $2; exit }' "$work/runs")
    [ "$picture" = "288 $w0" ] && break
    ((SECONDS < deadline)) || fail "after Full the picture runs (left width) '${picture:-none}', not 288 $w0: $(tr '\n' ';' <"$work/runs")"
done
echo "ok: Full fills display 0's $w0 px"
expectNoMessageBox "after Full"

checkGrid "after start-up"
xdotool windowsize "$mainWindow" 1000 700
checkGrid "after a resize to 1000 x 700"
wmctrl -i -r "$mainWindow" -b add,maximized_vert,maximized_horz
checkGrid "maximised"
wmctrl -i -r "$mainWindow" -b remove,maximized_vert,maximized_horz
checkGrid "restored"
echo "PASS: the chooser and the grid follow the framed windows' outer sizes"
