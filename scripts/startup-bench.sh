#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up benchmark: how long the installed program takes from its start
# until its main window shows today's month, and how much memory it has
# used by then, next to Qt Widgets windows built with the same compiler and
# Qt (and HomeBank, where it is installed); and which month files the
# start-up reads.
#
#   bash scripts/startup-bench.sh
#
# The program runs on a private virtual X display (Xvfb) in a temporary
# program folder holding ten years of month files of 620 rows each (a heavy
# household), the settings (month start day 25, forty classes) and today's
# month file, so that no dialog appears.  The yardsticks:
#   the floor     a main window in the program's font with one list line of
#                 text and the program's four-menu bar;
#   empty window  an empty main window (shown, no target);
#   HomeBank      /usr/bin/homebank, when installed.
# Every program gets the same private font configuration cache, made before
# the timing, so that a cache rewritten by anything else cannot land on one
# side only.  Each run ends by closing the window as its close box does, so
# the program leaves no lock behind for the next start.  All programs are
# started in turn, at least 21 times each, in an order that changes from run
# to run; the medians are compared:
#   start-up time  at most 1.15 x the floor's, at most 0.7 x HomeBank's,
#   peak memory    (VmHWM when the window appears) at most 1.5 x the empty
#                  window's + 10 MiB.
# Then, under strace, the start-up must open no month file but today's (and
# the previous month's when the option to read last month's remarks is on).
# Exits non-zero when a target is missed.
#
# Settings (environment):
#   PINORA_BENCH_BUILD    build folder (default: build-bench)
#   PINORA_STARTUP_RUNS   runs of each program (default 41, at least 21)
source "$(dirname "${BASH_SOURCE[0]}")/../bench/tools.sh"

root="$PINORA_ROOT"
build="${PINORA_BENCH_BUILD:-$root/build-bench}"
runs="${PINORA_STARTUP_RUNS:-41}"
((runs >= 21)) || { echo "PINORA_STARTUP_RUNS must be at least 21" >&2; exit 2; }

install_missing cmake ninja-build g++ qt6-base-dev libbenchmark-dev libx11-dev xvfb strace fonts-ipafont-mincho \
    fontconfig

bench_build "$build" pinora pinora_benchdata pinora_bare_window pinora_startup_probe pinora_startup_phases
probe="$build/bench/pinora_startup_probe"
bare="$build/bench/pinora_bare_window"

work="$(mktemp -d "${TMPDIR:-/tmp}/pinora-startup.XXXXXX")"
xvfb_pid=""
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

say "Laying out the program folder (ten years of months of 620 rows)"
cmake --install "$build" --prefix "$work/program" >/dev/null
"$build/bench/pinora_benchdata" "$work/program" 10 620 >"$work/info"
caption="$(sed -n 's/^caption=//p' "$work/info")"
today_file="$(sed -n 's/^today=//p' "$work/info")"
echo "caption: $caption; $(ls "$work/program/data" | wc -l) month files"

# A private runtime folder: the lock of a copy the user has open elsewhere
# is not this one.
mkdir -p "$work/run" "$work/tmp"
chmod 700 "$work/run"

# The system's font configuration with a cache folder of its own, built
# now: both sides read the same cache, and nothing run elsewhere (faketime
# makes fontconfig rewrite its caches) can make it stale during the timing.
mkdir -p "$work/fontcache" "$work/config" "$work/cache"
{
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    echo '  <dir>/usr/share/fonts</dir>'
    echo '  <dir>/usr/local/share/fonts</dir>'
    echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
    echo "  <cachedir>$work/fontcache</cachedir>"
    echo '</fontconfig>'
} >"$work/fonts.conf"
export FONTCONFIG_FILE="$work/fonts.conf" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
say "Building the private font cache"
fc-cache -f
echo "$(fc-list | wc -l) fonts; cache in $work/fontcache"

# Xvfb picks a free display itself and tells its number.
# -noreset: the server would otherwise start over each time the last
# program leaves, and a start in that moment finds no display.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.05
done
display="$(head -n1 "$work/display")"
[[ -n "$display" ]] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$display" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" QT_QPA_PLATFORM=xcb
# A session bus that is not there: without any address, every program would
# fork dbus-launch to look for one (a dozen exec attempts along PATH), the
# noisiest few milliseconds of a start on a busy machine.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/no-bus"

# measure NAME: one start of the program called NAME; appends "ms hwm rss"
# to $work/NAME, and what the program says to $work/NAME.log.
measure() {
    case "$1" in
        pinora) run_probe "$1" "$caption" "$work/program/pinora" ;;
        floor) run_probe "$1" "$caption" "$bare" --menus "$caption" ;;
        empty) run_probe "$1" "$caption" "$bare" "$caption" ;;
        homebank) run_probe "$1" HomeBank "$homebank" ;;
    esac
}
run_probe() {
    local name="$1"
    shift
    (cd / && "$probe" "$1" 20000 "${@:2}") >>"$work/$name" 2>>"$work/$name.log" || {
        tail -n 5 "$work/$name.log" "$work/xvfb.log" >&2
        echo "start of $name failed" >&2
        exit 1
    }
}

homebank="$(command -v homebank || true)"
programs=(pinora floor empty)
[[ -n "$homebank" ]] && programs+=(homebank)

say "Warming up (caches of fonts and files)"
for _ in 1 2 3; do
    for p in "${programs[@]}"; do measure "$p"; done
done
rm -f "$work/pinora" "$work/floor" "$work/empty" "$work/homebank"
ls "$work/run" | grep -q '^pinora-.*\.lock$' && { echo "a lock was left behind in $work/run" >&2; exit 1; }

say "Measuring $runs starts of each (${programs[*]}), interleaved; $(uptime | sed 's/.*load/load/')"
n=${#programs[@]}
for i in $(seq 0 $((runs - 1))); do
    # Each program leads in turn, and the order runs backwards every other
    # round, so no program always follows the same one.
    for j in $(seq 0 $((n - 1))); do
        if ((i / n % 2)); then k=$(((i - j + 2 * n) % n)); else k=$(((i + j) % n)); fi
        measure "${programs[k]}"
    done
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
for p in "${programs[@]}"; do
    printf '%-9s (ms): %s\n' "$p" "$(cut -d' ' -f1 "$work/$p" | tr '\n' ' ')"
done
ms() { cut -d' ' -f1 "$work/$1" | median; }
kb() { cut -d' ' -f2 "$work/$1" | median; }
prog_ms="$(ms pinora)"
floor_ms="$(ms floor)"
bare_ms="$(ms empty)"
prog_kb="$(kb pinora)"
bare_kb="$(kb empty)"
ls "$work/run" | grep -q '^pinora-.*\.lock$' && { echo "a lock was left behind in $work/run" >&2; exit 1; }

missed=0
# check CONDITION: sets $v to ok or MISSED (and counts the misses).
check() {
    if awk "BEGIN {exit !($1)}"; then v=ok; else v=MISSED; missed=$((missed + 1)); fi
}

say "Start-up (medians of $runs)"
printf '  %-40s %9.1f ms\n' "empty Qt Widgets window" "$bare_ms"
printf '  %-40s %9.1f ms\n' "floor: font, list line, four-menu bar" "$floor_ms"
[[ -n "$homebank" ]] && printf '  %-40s %9.1f ms\n' "HomeBank" "$(ms homebank)"
printf '  %-40s %9.1f ms\n' "pinora, today's month shown" "$prog_ms"
printf '  %-40s %9s\n' "ratio to the empty window" "$(awk "BEGIN {printf \"%.2f\", $prog_ms / $bare_ms}")"
ratio="$(awk "BEGIN {printf \"%.2f\", $prog_ms / $floor_ms}")"
check "$prog_ms <= 1.15 * $floor_ms"
printf '  %-40s %9s     (at most 1.15)  %s\n' "ratio to the floor" "$ratio" "$v"
if [[ -n "$homebank" ]]; then
    hb_ms="$(ms homebank)"
    ratio="$(awk "BEGIN {printf \"%.2f\", $prog_ms / $hb_ms}")"
    check "$prog_ms <= 0.7 * $hb_ms"
    printf '  %-40s %9s     (at most 0.70)  %s\n' "ratio to HomeBank" "$ratio" "$v"
else
    printf '  %-40s %9s\n' "ratio to HomeBank" "(not installed)"
fi
limit_kb="$(awk "BEGIN {printf \"%d\", 1.5 * $bare_kb + 10240}")"
check "$prog_kb <= $limit_kb"
printf '  %-40s %9.1f MiB\n' "peak memory, empty window" "$(awk "BEGIN {print $bare_kb / 1024}")"
printf '  %-40s %9.1f MiB (at most %.1f)  %s\n' "peak memory, pinora" "$(awk "BEGIN {print $prog_kb / 1024}")" \
    "$(awk "BEGIN {print $limit_kb / 1024}")" "$v"

# Where the time goes: the start-up's steps as the program takes them
# (pinora_startup_phases), medians of 11.
say "Start-up steps of pinora (medians of 11; ms from the start of main)"
for _ in $(seq 11); do
    (cd / && "$build/bench/pinora_startup_phases" "$work/program") >>"$work/phases"
done
awk '{k = substr($0, length($1) + 2); t[k] = t[k] " " $1; if (!(k in seen)) {seen[k] = 1; order[++n] = k}}
    END {
        for (i = 1; i <= n; ++i) {
            m = split(t[order[i]], v, " ")
            for (a = 1; a <= m; ++a) for (b = a + 1; b <= m; ++b) if (v[b] < v[a]) {x = v[a]; v[a] = v[b]; v[b] = x}
            med = (m % 2) ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
            printf "  %-14s %7.1f   (+%.1f)\n", order[i], med, med - last
            last = med
        }
    }' <"$work/phases"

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
# The same start: no image-format plugin is read before an image needs one.
plugins="$(grep -v ENOENT "$work/strace.log" | grep -o '/imageformats/[^"]*\.so' | LC_ALL=C sort -u | tr '\n' ' ' || true)"
check "\"$plugins\" == \"\""
printf '  %-20s %s %s\n' "image plugins read:" "${plugins:-none}" "$v"

cmake --install "$build" --prefix "$work/program2" >/dev/null
"$build/bench/pinora_benchdata" "$work/program2" 10 620 --remarks >"$work/info2"
want2="$(sed -n 's/^\(today\|previous\)=//p' "$work/info2" | LC_ALL=C sort -u | tr '\n' ' ')"
got2="$(month_files_opened "$work/program2" | tr '\n' ' ')"
check "\"$got2\" == \"$want2\""
printf '  %-20s expected %s\n  %-20s opened   %s %s\n' "remarks option on:" "$want2" "" "$got2" "$v"

if ((missed)); then
    say "$missed target(s) missed"
    exit 1
fi
say "All start-up targets met"
