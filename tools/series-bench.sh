#!/usr/bin/env bash
# What a lumograb series costs on the disk, against its peer and the disk's own limit: a series
# of SETS sets (default 200: 800 files of 2048 x 2048, about 3.36 GB) from the simulated board
# with frame period 0, written by the real lumograb of a release build; then (a) the peer,
# tools/series-bench/plain_durable_writer, writing as many files of the same size, each to a
# temporary, fdatasynced and renamed in turn; then (b) dd of the same total bytes with
# conv=fdatasync, and the same with oflag=direct (the disk without the page cache). REPS rounds
# (default 1) run them in turn, so that a noisy machine weighs on all alike; each round's wall
# time (user and system CPU beside) is printed, then the medians, the ratio of the medians
# series/peer against the target of at most 0.7 with a verdict, and the load average at the start
# and the end. Everything is written under build/series-bench (a real disk, never tmpfs) and
# removed after each step and at the end.
# The peer runs twice a round: on a virtual machine whose host takes back the guest's free memory
# (a balloon's free page reporting), the first writer through the page cache after a while pays
# for every new page anew, several times what the same run pays right after another's files were
# deleted. The verdict takes the second, warm run, the peer at its fastest; the first is printed
# beside. The series writes its large files past the page cache and pays neither.
# Usage: tools/series-bench.sh [SETS] [REPS]
set -euo pipefail
cd "$(dirname "$0")/.."
sets=${1:-200}
reps=${2:-1}
target=0.7

build=build/series-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_TESTS=OFF -DLUMO_BENCH=OFF \
    -DLUMO_WERROR=OFF "-DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
    "-DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,relro,-z,now" >/dev/null
cmake --build "$build" --target lumograb -j8 >/dev/null
peer=$build/plain_durable_writer
if [ ! -x "$peer" ] || [ tools/series-bench/plain_durable_writer.cpp -nt "$peer" ]; then
    c++ -std=c++17 -O2 -Wall -Wextra -o "$peer" tools/series-bench/plain_durable_writer.cpp
fi

work=$build/run
rm -rf "$work"
mkdir -p "$work/out"
trap 'rm -rf "$work"' EXIT
fs=$(stat -f -c %T "$work")
case $fs in
tmpfs | ramfs | overlay*) echo "series-bench: $work is on $fs, not a real disk" >&2; exit 1 ;;
esac
printf '[board]\ntype=6\nwidth=2048\nheight=2048\n[timing]\nframe_period_us=0\n' >"$work/board.ini"
# The size of the files the series writes, from a one-set series.
"$build/src/lumograb/lumograb" "$work/board.ini" --series 1 --save "$work/out/s.bmp" >/dev/null
bytes=$(stat -c %s "$work/out/0_s-000001.bmp")
files=$((4 * sets))
total=$((files * bytes))
blocks=$(((total + 4194303) / 4194304))

echo "load at start: $(cut -d' ' -f1-3 /proc/loadavg); file system: $fs; $sets sets, $files files of $bytes bytes, $total bytes"
TIMEFORMAT='%R %U %S'
# Runs the command on an empty, synced output folder; prints "wall user system" in seconds.
timed() {
    rm -rf "$work/out" && mkdir "$work/out" && sync
    { time "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }; } 2>&1
    local written
    written=$(du -sb --apparent-size "$work/out" | cut -f1)
    rm -rf "$work/out"
    [ "$written" -ge "$total" ] || { echo "series-bench: only $written of $total bytes written by $1" >&2; exit 1; }
}
row() { # name "wall user sys"
    local wall user sys
    read -r wall user sys <<<"$2"
    printf '  %-30s %7.2f s wall %6.2f s user %6.2f s sys %6.0f MB/s\n' "$1" "$wall" "$user" "$sys" \
        "$(echo "$total / $wall / 1000000" | bc -l)"
}
names=("lumograb --series $sets" "peer, first run" "peer, warm (the verdict's)" "dd bs=4M conv=fdatasync"
    "dd bs=4M oflag=direct")
declare -a walls0 walls1 walls2 walls3 walls4
for ((rep = 1; rep <= reps; ++rep)); do
    echo "round $rep:"
    t0=$(timed "$build/src/lumograb/lumograb" "$work/board.ini" --series "$sets" --save "$work/out/s.bmp")
    row "${names[0]}" "$t0"
    t1=$(timed "$peer" "$work/out" "$files" "$bytes")
    row "${names[1]}" "$t1"
    t2=$(timed "$peer" "$work/out" "$files" "$bytes")
    row "${names[2]}" "$t2"
    t3=$(timed dd if=/dev/zero of="$work/out/dd" bs=4M count="$blocks" conv=fdatasync)
    row "${names[3]}" "$t3"
    t4=$(timed dd if=/dev/zero of="$work/out/dd" bs=4M count="$blocks" oflag=direct conv=fdatasync)
    row "${names[4]}" "$t4"
    walls0+=("${t0%% *}") walls1+=("${t1%% *}") walls2+=("${t2%% *}") walls3+=("${t3%% *}") walls4+=("${t4%% *}")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
spread() { printf '%s\n' "$@" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.2f..%.2f", lo, hi }'; }
series=$(median "${walls0[@]}")
first=$(median "${walls1[@]}")
warm=$(median "${walls2[@]}")
echo "medians of $reps round(s) (spread):"
printf '  %-30s %7.2f s (%s)\n' "${names[0]}" "$series" "$(spread "${walls0[@]}")"
printf '  %-30s %7.2f s (%s)\n' "${names[1]}" "$first" "$(spread "${walls1[@]}")"
printf '  %-30s %7.2f s (%s)\n' "${names[2]}" "$warm" "$(spread "${walls2[@]}")"
printf '  %-30s %7.2f s (%s)\n' "${names[3]}" "$(median "${walls3[@]}")" "$(spread "${walls3[@]}")"
printf '  %-30s %7.2f s (%s)\n' "${names[4]}" "$(median "${walls4[@]}")" "$(spread "${walls4[@]}")"
ratio=$(echo "$series / $warm" | bc -l)
printf 'series/peer %.2f (target <= %s): %s; series/peer first run %.2f; series/dd %.2f, series/dd direct %.2f\n' \
    "$ratio" "$target" "$([ "$(echo "$ratio <= $target" | bc -l)" = 1 ] && echo met || echo "NOT met")" \
    "$(echo "$series / $first" | bc -l)" "$(echo "$series / $(median "${walls3[@]}")" | bc -l)" \
    "$(echo "$series / $(median "${walls4[@]}")" | bc -l)"
echo "load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
