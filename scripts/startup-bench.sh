#!/usr/bin/env bash
# Start-up benchmark: how long the installed program takes from its start
# until its main window shows today's month, and how much memory it has
# used by then, next to an empty Qt Widgets window built with the same
# compiler and Qt; and which month files the start-up reads.
#
#   bash scripts/startup-bench.sh
#
# The program runs on a private virtual X display (Xvfb) in a temporary
# program folder holding ten years of month files of 300 entries each, the
# settings (month start day 25, fifteen classes) and today's month file, so
# that no dialog appears.  Both programs are started in turn, at least ten
# times each; the medians are compared:
#   start-up time  at most 1.5 x the empty window's,
#   peak memory    (VmHWM when the window appears) at most 1.5 x the empty
#                  window's + 10 MiB.
# Then, under strace, the start-up must open no month file but today's (and
# the previous month's when the option to read last month's remarks is on).
# Exits non-zero when a target is missed.
#
# Settings (environment):
#   PINORA_BENCH_BUILD    build folder (default: build-bench)
#   PINORA_STARTUP_RUNS   runs of each program (default 11, at least 10)
#   PINORA_STARTUP_DISPLAY  X display number to use (default: 96, else 97)
source "$(dirname "${BASH_SOURCE[0]}")/../bench/tools.sh"

root="$PINORA_ROOT"
build="${PINORA_BENCH_BUILD:-$root/build-bench}"
runs="${PINORA_STARTUP_RUNS:-11}"
((runs >= 10)) || { echo "PINORA_STARTUP_RUNS must be at least 10" >&2; exit 2; }

install_missing cmake ninja-build g++ qt6-base-dev libbenchmark-dev libx11-dev xvfb strace fonts-ipafont-mincho

bench_build "$build" pinora pinora_benchdata pinora_bare_window pinora_startup_probe
probe="$build/bench/pinora_startup_probe"
bare="$build/bench/pinora_bare_window"

work="$(mktemp -d "${TMPDIR:-/tmp}/pinora-startup.XXXXXX")"
xvfb_pid=""
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

say "Laying out the program folder (ten years of months of 300 entries)"
cmake --install "$build" --prefix "$work/program" >/dev/null
"$build/bench/pinora_benchdata" "$work/program" 10 300 >"$work/info"
caption="$(sed -n 's/^caption=//p' "$work/info")"
today_file="$(sed -n 's/^today=//p' "$work/info")"
echo "caption: $caption; $(ls "$work/program/data" | wc -l) month files"

# A private runtime folder: the lock of a copy the user has open elsewhere
# is not this one.
mkdir -p "$work/run" "$work/tmp"
chmod 700 "$work/run"

display="${PINORA_STARTUP_DISPLAY:-}"
if [[ -z "$display" ]]; then
    display=96
    [[ -e /tmp/.X11-unix/X96 ]] && display=97
fi
[[ -e "/tmp/.X11-unix/X$display" ]] && { echo "display :$display is in use" >&2; exit 2; }
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -e "/tmp/.X11-unix/X$display" ]] && break
    sleep 0.05
done
[[ -e "/tmp/.X11-unix/X$display" ]] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$display" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" QT_QPA_PLATFORM=xcb

# measure NAME PROGRAM [ARGS...]: one start; appends "ms hwm rss" to $work/NAME.
measure() {
    local name="$1"
    shift
    (cd / && "$probe" "$caption" 20000 "$@") >>"$work/$name"
}

say "Warming up (caches of fonts and files)"
for _ in 1 2; do
    measure warm "$bare" "$caption"
    measure warm "$work/program/pinora"
done

say "Measuring $runs starts of each, interleaved"
for i in $(seq "$runs"); do
    if ((i % 2)); then
        measure bare "$bare" "$caption"
        measure pinora "$work/program/pinora"
    else
        measure pinora "$work/program/pinora"
        measure bare "$bare" "$caption"
    fi
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
bare_ms="$(cut -d' ' -f1 "$work/bare" | median)"
prog_ms="$(cut -d' ' -f1 "$work/pinora" | median)"
bare_kb="$(cut -d' ' -f2 "$work/bare" | median)"
prog_kb="$(cut -d' ' -f2 "$work/pinora" | median)"
echo "empty window (ms):  $(cut -d' ' -f1 "$work/bare" | tr '\n' ' ')"
echo "pinora (ms):        $(cut -d' ' -f1 "$work/pinora" | tr '\n' ' ')"

missed=0
# check CONDITION: sets $v to ok or MISSED (and counts the misses).
check() {
    if awk "BEGIN {exit !($1)}"; then v=ok; else v=MISSED; missed=$((missed + 1)); fi
}

say "Start-up (medians of $runs)"
printf '  %-34s %9.1f ms\n' "empty Qt Widgets window" "$bare_ms"
printf '  %-34s %9.1f ms\n' "pinora, today's month shown" "$prog_ms"
ratio="$(awk "BEGIN {printf \"%.2f\", $prog_ms / $bare_ms}")"
check "$prog_ms <= 1.5 * $bare_ms"
printf '  %-34s %9s     (at most 1.50)  %s\n' "ratio" "$ratio" "$v"
limit_kb="$(awk "BEGIN {printf \"%d\", 1.5 * $bare_kb + 10240}")"
check "$prog_kb <= $limit_kb"
printf '  %-34s %9.1f MiB\n' "peak memory, empty window" "$(awk "BEGIN {print $bare_kb / 1024}")"
printf '  %-34s %9.1f MiB (at most %.1f)  %s\n' "peak memory, pinora" "$(awk "BEGIN {print $prog_kb / 1024}")" \
    "$(awk "BEGIN {print $limit_kb / 1024}")" "$v"

# month_files_opened FOLDER: the month files the start-up opens, one a line.
month_files_opened() {
    local folder="$1"
    rm -f "$work/strace.log"
    (cd / && "$probe" "$caption" 60000 "$(command -v strace)" -f -qq -s 4096 -e trace=open,openat,openat2 \
        -o "$work/strace.log" "$folder/pinora") >/dev/null
    grep -o "\"$folder/data/[^\"]*\"" "$work/strace.log" | tr -d '"' | LC_ALL=C sort -u
}

say "Month files opened by the start-up (strace)"
got="$(month_files_opened "$work/program" | tr '\n' ' ')"
check "\"$got\" == \"$today_file \""
printf '  %-20s expected %s\n  %-20s opened   %s %s\n' "remarks option off:" "$today_file" "" "$got" "$v"

cmake --install "$build" --prefix "$work/program2" >/dev/null
"$build/bench/pinora_benchdata" "$work/program2" 10 300 --remarks >"$work/info2"
want2="$(sed -n 's/^\(today\|previous\)=//p' "$work/info2" | LC_ALL=C sort -u | tr '\n' ' ')"
got2="$(month_files_opened "$work/program2" | tr '\n' ' ')"
check "\"$got2\" == \"$want2\""
printf '  %-20s expected %s\n  %-20s opened   %s %s\n' "remarks option on:" "$want2" "" "$got2" "$v"

if ((missed)); then
    say "$missed target(s) missed"
    exit 1
fi
say "All start-up targets met"
