#!/usr/bin/env bash
# What the real window costs the machine in Freerun, end to end: the process's CPU per tick of the
# main window at its own 50 ms timer (lumowindowbench), for the simulated board at 640 x 480 and
# 2048 x 2048 (one channel, the pair CH0-1) and for four GStreamer test sources at 640 x 480, on
# the offscreen platform and, where Xvfb is installed, on a virtual X display. Beside the last, the
# peer: gst-launch showing the same four sources in four ximagesink windows on the same display,
# and its CPU share over the same time; under Xvfb each line adds the X server's share. With the
# benchmarks built (./bench.sh), the micro-benchmark's tick (BM_Tick at the fit zoom) is printed
# beside, and a verdict per target: the window's CPU for the four test sources at most the peer's
# (each with its X server), and the window's tick at 2048 x 2048 CH0 at most 3 times BM_Tick's
# when it runs every millisecond (the board's frame period 0): its own work, with the caches and
# TLBs still warm from the tick before, as the micro-benchmark's loop has them. Beside it, the
# same tick at the window's 50 ms and a timer that does nothing at 50 ms (lumowindowbench --idle):
# what waking up costs before a tick does anything, and what a tick's work costs more when
# everything it touches has gone cold in the 50 ms between.
#
# Every case runs ROUNDS times, the rounds one after the other over all the cases (so that a slow
# spell of the machine spreads over every case); each line gives the median and the lowest and
# highest of the rounds, and the verdicts use the medians. The machine's load is printed first and
# last, since the figures are only as quiet as the machine.
# Usage: tools/window-bench.sh [TICKS [ROUNDS]]   (default 200 ticks, 10 s per run, and 3 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
ticks=${1:-200}
rounds=${2:-3}

tools/setup.sh gstreamer1.0-tools gstreamer1.0-x xvfb xauth jq
cmake --preset soak >/dev/null
cmake --build --preset soak >/dev/null
bench=build/soak/tools/soak/lumowindowbench
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

simulated() { printf '[board]\ntype=6\nwidth=%d\nheight=%d\n[timing]\nframe_period_us=33333\n' "$1" "$2"; }
simulated 640 480 >"$work/sim640.ini"
simulated 2048 2048 >"$work/sim2048.ini"
sed 's/=33333$/=0/' "$work/sim2048.ini" >"$work/sim2048-now.ini"
source="videotestsrc is-live=true pattern=ball ! video/x-raw,format=I420,width=640,height=480,framerate=30/1"
{
    printf '[board]\nbackend=gstreamer\nwidth=640\nheight=480\n[sources]\n'
    for channel in 0 1 2 3; do printf 'channel%d=%s\n' "$channel" "$source"; done
} >"$work/gst640.ini"

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
# CPU seconds a process has spent so far.
cpuOf() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.3f", ($14 + $15) / hz }' "/proc/$1/stat"; }
# Appends "cpu_ms share x_share" of one run of the window to $work/NAME.
run() { # platform name lumowindowbench-arguments...
    local line before after started file platform=$1
    file="$work/$(tr ' ' '_' <<<"$1 $2")"
    shift 2
    before=$([ -n "$xvfb" ] && cpuOf "$xvfb" || echo 0)
    started=$(date +%s.%N)
    line=$(QT_QPA_PLATFORM=$platform "$bench" "$ticks" "$@" 2>/dev/null | tail -n 1) || {
        echo "window $platform $(basename "$file" | cut -d_ -f2- | tr '_' ' '): failed"
        return
    }
    after=$([ -n "$xvfb" ] && cpuOf "$xvfb" || echo 0)
    awk -v l="$line" -v b="$before" -v a="$after" -v s="$started" -v e="$(date +%s.%N)" 'BEGIN {
        n = split(l, f, " ")
        for (i = 1; i < n; ++i) value[f[i]] = f[i + 1]
        sub("%", "", value["cpu_share"])
        printf "%s %s %.3f\n", value["cpu_ms_per_tick"], value["cpu_share"], 100 * (a - b) / (e - s)
    }' >>"$file"
}
# Appends "share x_share" of one run of the peer to $work/peer.
peer() {
    local seconds=$((ticks / 20)) pipeline=() pid start end xstart xend
    for channel in 0 1 2 3; do pipeline+=($source ! videoconvert ! ximagesink sync=true); done
    gst-launch-1.0 -q "${pipeline[@]}" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    start=$(cpuOf "$pid") xstart=$(cpuOf "$xvfb")
    sleep "$seconds"
    end=$(cpuOf "$pid") xend=$(cpuOf "$xvfb")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v s="$start" -v e="$end" -v xs="$xstart" -v xe="$xend" -v t="$seconds" \
        'BEGIN { printf "0 %.3f %.3f\n", 100 * (e - s) / t, 100 * (xe - xs) / t }' >>"$work/peer"
}
cases() { # platform
    run "$1" "simulated 640x480 CH0" --ini "$work/sim640.ini" --channel 0
    run "$1" "simulated 640x480 CH0-1" --ini "$work/sim640.ini" --channel 4
    run "$1" "simulated 2048x2048 CH0" --ini "$work/sim2048.ini" --channel 0
    run "$1" "simulated 2048x2048 CH0 every 1 ms" --ini "$work/sim2048-now.ini" --channel 0 --interval 1
    run "$1" "simulated 2048x2048 CH0-1" --ini "$work/sim2048.ini" --channel 4
    run "$1" "gstreamer 4x640x480 CH0-1" --ini "$work/gst640.ini" --channel 4
    run "$1" "idle timer" --idle
}
# "median [lowest-highest]" of column C of a file of runs.
spread() { # file column
    sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
        if (NR == 0) { print "none"; exit }
        printf "%s [%s-%s]", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
median() { spread "$1" "$2" | cut -d' ' -f1; }

if command -v Xvfb >/dev/null; then
    display=:87
    Xvfb "$display" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=$display
    sleep 1
fi
for round in $(seq "$rounds"); do
    xserver=$xvfb xvfb=""
    cases offscreen
    xvfb=$xserver
    if [ -n "$xvfb" ]; then
        cases xcb
        peer
    fi
    echo "round $round of $rounds done, load $(cut -d' ' -f1-3 /proc/loadavg)"
done

for file in "$work"/offscreen_* "$work"/xcb_*; do
    [ -f "$file" ] || continue
    name=$(basename "$file" | tr '_' ' ')
    line="window $name: cpu_ms_per_tick $(spread "$file" 1), cpu_share $(spread "$file" 2)%"
    [[ $name == xcb* ]] && line+=", x_server_share $(spread "$file" 3)%"
    echo "$line"
done
if [ -f "$work/peer" ]; then
    echo "peer xcb gst-launch 4x640x480 in four ximagesink: cpu_share $(spread "$work/peer" 2)%, x_server_share $(spread "$work/peer" 3)%"
    window="$work/xcb_gstreamer_4x640x480_CH0-1"
    own=$(awk -v a="$(median "$window" 2)" -v b="$(median "$window" 3)" 'BEGIN { print a + b }')
    theirs=$(awk -v a="$(median "$work/peer" 2)" -v b="$(median "$work/peer" 3)" 'BEGIN { print a + b }')
    awk -v o="$own" -v t="$theirs" 'BEGIN { printf "target window <= peer (four test sources, X server included, medians): %.2f%% against %.2f%%: %s\n", o, t, (o <= t ? "met" : "NOT met") }'
fi
micro=build/bench/bench/lumo_bench
if [ -x "$micro" ]; then
    QT_QPA_PLATFORM=offscreen "$micro" --benchmark_filter='^BM_Tick/(640/480|2048/2048)/0/1$' \
        --benchmark_repetitions=9 --benchmark_report_aggregates_only=true --benchmark_format=json \
        >"$work/micro.json" 2>/dev/null
    # Milliseconds, whatever unit the benchmark reports in.
    ms='(.cpu_time * ({"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[.time_unit]))'
    tick=$(jq -r ".benchmarks[] | select(.aggregate_name == \"median\" and (.run_name | test(\"2048/2048\"))) | $ms" \
        "$work/micro.json")
    jq -r ".benchmarks[] | select(.aggregate_name == \"median\") | \"micro \\(.run_name): \\($ms) ms\"" \
        "$work/micro.json"
    for platform in offscreen xcb; do
        file="$work/${platform}_simulated_2048x2048_CH0"
        [ -s "$file" ] || continue
        awk -v r="$(median "${file}_every_1_ms" 1)" -v m="$tick" -v p="$platform" 'BEGIN { printf "target window tick every 1 ms <= 3 x BM_Tick at 2048x2048 CH0 (%s, medians): %.3f ms against %.3f ms, %.2f times: %s\n", p, r, m, r / m, (r <= 3 * m ? "met" : "NOT met") }'
        awk -v r="$(median "$file" 1)" -v w="$(median "${file}_every_1_ms" 1)" -v i="$(median "$work/${platform}_idle_timer" 1)" -v m="$tick" -v p="$platform" 'BEGIN { printf "reported window tick at 50 ms, 2048x2048 CH0 (%s, medians): %.3f ms, %.2f times BM_Tick; of it waking up %.3f ms (the idle timer), the work %.3f ms warm, and %.3f ms more cold\n", p, r, r / m, i, w, r - i - w }'
    done
else
    echo "(build the benchmarks with ./bench.sh to print BM_Tick beside)"
fi
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
