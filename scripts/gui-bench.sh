#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end benchmark of what the user waits for.  The installed program
# runs on a private virtual X display (Xvfb) and gets real key presses
# through XTest; each time runs from the key press to the last repaint of
# its windows (XDamage) before the screen stays still, or to the month file
# being replaced.
#
#   bash scripts/gui-bench.sh
#
# Program folders (pinora_benchdata):
#   house    a heavy household's ten years: 120 month files of 620 rows,
#            forty classes, 2,000 different remarks
#   stress   a year of months of 100,000 rows each
#   bare     a year of empty months (the start-up's yardstick)
# Measured, medians of interleaved runs (the folders taken in turn):
#   start-up      from the start to the main window mapped with today's
#                 month, less the same with an empty month: what the data
#                 costs the start (three times the runs: a start varies more)
#   day switch    End in the day box: to the period's last day, the busiest
#   listing       Ctrl+A until the month listing is painted
#   summary       Ctrl+O until the summary is painted
#   save          Ctrl+S until the month file is replaced
#   month switch  File > 先月分を表示 and File > 来月分を作成 (back and forth)
# Targets; exits non-zero when one is missed:
#   house    each at most 16 ms (one frame)
#   stress   each at most 150 ms
#
# The script is in sections: the shared frame (build, folders, display,
# helpers), then one section per subject, each recording its figures with
# `target` or `shown`.  The figures and the targets are printed when the
# script ends, so a new section is added at the end of this file and needs
# nothing else; it may start programs of its own with start_program.
#
# Settings (environment): PINORA_BENCH_BUILD (build folder, default
# build-bench), PINORA_GUI_RUNS (runs of each operation, default 9).
source "$(dirname "${BASH_SOURCE[0]}")/../bench/tools.sh"

build="${PINORA_BENCH_BUILD:-$PINORA_ROOT/build-bench}"
runs="${PINORA_GUI_RUNS:-9}"

install_missing cmake ninja-build g++ qt6-base-dev libicu-dev libbenchmark-dev libx11-dev libxtst-dev \
    libxdamage-dev xvfb xdotool fonts-ipafont-mincho
bench_build "$build" pinora pinora_benchdata pinora_gui_probe pinora_startup_probe
probe="$build/bench/pinora_gui_probe"
startup="$build/bench/pinora_startup_probe"
[[ -x "$probe" ]] || { echo "pinora_gui_probe was not built (XTest or XDamage missing)" >&2; exit 1; }

# ------------------------------------------------------------------ frame

work="$(mktemp -d "${TMPDIR:-/tmp}/pinora-gui.XXXXXX")"
xvfb_pid=""
pids=()
results=() # "label|value|limit|unit", limit empty for a figure shown only
finished=0

# target LABEL VALUE LIMIT UNIT: a figure with the most it may be.
target() { results+=("$1|$2|$3|$4"); }
# shown LABEL VALUE UNIT: a figure without a target.
shown() { results+=("$1|$2||$3"); }

stop_programs() {
    local p
    # (wait gives the status of the ended program: not a failure here)
    for p in "${pids[@]}"; do
        kill -TERM "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    pids=()
}

# Prints every figure and target at the end, whatever sections ran.
finish() {
    local status=$? missed=0 line label value limit unit verdict
    ((finished)) && return
    finished=1
    stop_programs
    if [[ -n "$xvfb_pid" ]]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    if ((${#results[@]})); then
        say "Figures (medians of $runs runs) and targets"
        for line in "${results[@]}"; do
            IFS='|' read -r label value limit unit <<<"$line"
            if [[ -z "$limit" ]]; then
                printf '  %-52s %10.2f %-4s\n' "$label" "$value" "$unit"
                continue
            fi
            if awk "BEGIN {exit !($value >= 0 && $value <= $limit)}"; then verdict=ok; else
                verdict=MISSED
                missed=$((missed + 1))
            fi
            printf '  %-52s %10.2f %-4s (at most %s)  %s\n' "$label" "$value" "$unit" "$limit" "$verdict"
        done
    fi
    rm -rf "$work"
    if ((status)); then
        exit "$status"
    elif ((missed)); then
        say "$missed target(s) missed"
        exit 1
    fi
    say "All gui targets met"
}
trap finish EXIT

median() { sort -n | awk '{v[NR] = $1} END {if (!NR) print -1; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
hwm_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

# folder NAME YEARS ROWS: a program folder $work/NAME holding YEARS years of
# months of ROWS rows; its facts (caption, today's file, the busy day) in
# $work/info-NAME.
folder() {
    cmake --install "$build" --prefix "$work/$1" >/dev/null
    "$build/bench/pinora_benchdata" "$work/$1" "$2" "$3" >"$work/info-$1"
}
info() { sed -n "s/^$2=//p" "$work/info-$1"; }

declare -A pid
# start_program NAME: starts the program of folder NAME (pid[NAME]) and
# waits for its window.
start_program() {
    (cd / && exec "$work/$1/pinora") >"$work/log-$1" 2>&1 &
    pid[$1]=$!
    pids+=("${pid[$1]}")
    for _ in $(seq 600); do
        xdotool search --onlyvisible --pid "${pid[$1]}" >/dev/null 2>&1 && break
        sleep 0.05
    done
    xdotool search --onlyvisible --pid "${pid[$1]}" >/dev/null 2>&1 || { echo "no window of $1" >&2; exit 1; }
}

# press NAME KEYS QUIET_MS [FILE]: presses KEYS on the main window of
# program NAME; prints the ms to the last repaint (and to FILE replaced).
press() { "$probe" press "${pid[$1]}" "ピノラ-" "${@:2}"; }

# order I NAMES...: the names, reversed on every second run.
order() {
    local i="$1"
    shift
    if ((i % 2)); then printf '%s\n' "$@"; else printf '%s\n' "$@" | tac; fi
}

say "Program folders: a heavy household's ten years, a year of 100,000-row months, empty months"
folder house 10 620
folder stress 1 100000
folder bare 1 0

# A display of our own: Xvfb picks a free number and tells it.
# -noreset: the server stays as it is when its last client leaves, so a
# program started just then is not turned away.
exec {dfd}<> <(:)
Xvfb -displayfd "$dfd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 600); do
    read -r -t 0.05 display <&"$dfd" && break
done
[[ -n "$display" ]] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
mkdir -p "$work/run" "$work/tmp"
chmod 700 "$work/run"
export DISPLAY=":$display" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" QT_QPA_PLATFORM=xcb

# ------------------------------------------------------------------ start-up

# A start varies by more than a household's month costs it: three times the
# runs, and a difference below nothing counts as nothing.
starts=$((runs * 3))
say "Start-up, $starts runs of each folder, interleaved (after a warm-up)"
caption="$(info house caption)"
for n in bare house stress; do
    (cd / && "$startup" "$caption" 60000 "$work/$n/pinora") >/dev/null
done
for i in $(seq "$starts"); do
    for n in $(order "$i" bare house stress); do
        (cd / && "$startup" "$caption" 60000 "$work/$n/pinora") | cut -d' ' -f1 >>"$work/start-$n"
    done
done
bare_start="$(median <"$work/start-bare")"
shown "start-up, empty month (the yardstick)" "$bare_start" ms
for n in house stress; do
    s="$(median <"$work/start-$n")"
    shown "start-up, $n" "$s" ms
    limit=16
    [[ $n == stress ]] && limit=150
    target "start-up, $n, less the empty month's" "$(awk "BEGIN {d = $s - $bare_start; print (d > 0 ? d : 0)}")" \
        "$limit" ms
done

# ------------------------------------------------------------------ operations

say "Opening the household's and the stress months"
# The benchmark's own ends of the program leave its lock behind: start clean.
rm -rf "${work:?}/run"/* "${work:?}/tmp"/*
start_program house
start_program stress
sleep 0.5

say "Operations, $runs runs of each, the folders in turn"
for i in $(seq "$runs"); do
    for n in $(order "$i" house stress); do
        p="${pid[$n]}"
        # The focus to the day box: a click opens its list, Escape closes
        # it again (not timed); then End picks the last day of the period.
        win="$(xdotool search --onlyvisible --pid "$p" --name "^ピノラ-" | head -1)"
        xdotool mousemove --window "$win" 25 30 click 1 sleep 0.2 key Escape sleep 0.2
        press "$n" End 300 | cut -d' ' -f1 >>"$work/day-$n"
        press "$n" Home 300 >/dev/null
        # Back to the kind box, where the start-up leaves the focus.
        press "$n" Tab 150 >/dev/null
        press "$n" ctrl+a 300 | cut -d' ' -f1 >>"$work/list-$n"
        "$probe" close "$p" "今月分収支一覧"
        press "$n" ctrl+o 300 | cut -d' ' -f1 >>"$work/votes-$n"
        "$probe" close "$p" "集計"
        press "$n" ctrl+s 100 "$(info "$n" today)" | cut -d' ' -f2 >>"$work/save-$n"
        # Last month and back to this one, through the File menu.
        press "$n" alt+f,b 300 | cut -d' ' -f1 >>"$work/month-$n"
        press "$n" alt+f,t 300 | cut -d' ' -f1 >>"$work/month-$n"
    done
done
for n in house stress; do
    limit=16
    [[ $n == stress ]] && limit=150
    target "day switch (End, $(info "$n" lastrows) rows), $n" "$(median <"$work/day-$n")" "$limit" ms
    target "listing (Ctrl+A), $n" "$(median <"$work/list-$n")" "$limit" ms
    target "summary (Ctrl+O), $n" "$(median <"$work/votes-$n")" "$limit" ms
    target "save (Ctrl+S), $n" "$(median <"$work/save-$n")" "$limit" ms
    target "month switch (File menu), $n" "$(median <"$work/month-$n")" "$limit" ms
    shown "peak memory, $n" "$(awk "BEGIN {print $(hwm_kb "${pid[$n]}") / 1024}")" MiB
done
stop_programs

# ------------------------------------------------------------------ more sections below

# ------------------------------------------------------------------ the journal
# An entry added with Return, each change written to the recovery journal
# and put on the disk (fsync) before the window shows it: from the key to
# the day list repainted, in the household's month.
journal_runs="${PINORA_GUI_JOURNAL_RUNS:-200}"
say "Adding an entry with the journal written and flushed, $journal_runs runs, household"
rm -rf "${work:?}/run"/* "${work:?}/tmp"/*
start_program house
win="$(xdotool search --onlyvisible --pid "${pid[house]}" --name "^ピノラ-" | head -1)"
for i in $(seq "$journal_runs"); do
    # Into the amount box (not timed), an amount; Return adds the entry.
    xdotool mousemove --window "$win" 195 63 click 1 sleep 0.05 type 1
    press house Return 100 | cut -d' ' -f1 >>"$work/add-house"
done
month_file="$(info house today)"
journal="$(dirname "$month_file")/.$(basename "$month_file").$(hostname).pinora-journal"
changes="$(grep -c '^C ' "$journal" 2>/dev/null || echo 0)"
# Saved, so that the program ends without the save question.
press house ctrl+s 100 "$month_file" >/dev/null
add_p99="$(sort -n "$work/add-house" | awk '{v[NR] = $1} END {i = int(NR * 0.99 + 0.999); print v[i < 1 ? 1 : i]}')"
shown "entry added (Return), journal flushed, median" "$(median <"$work/add-house")" ms
target "entry added (Return), journal flushed, 99th percentile" "$add_p99" 16 ms
target "changes of the $journal_runs not journaled" "$((journal_runs - changes))" 0 ""
stop_programs

# ------------------------------------------------------------------ the year and the search
# A heavy household's ten years in a program folder of their own.  Timed,
# every run against its target (PINORA_YEAR_RUNS, default 5):
#   year window   Y in the open 表示 menu until 年間集計 is shown and filled
#                 (the first opening of the run makes the window; closing
#                 only hides it)
#   前年 / 翌年    PageUp, PageDown in the year window
#   search        Enter in the search window: every month read, hits listed
# PINORA_YEAR_LOAD=N keeps N processors busy meanwhile (a load of N).
year_runs="${PINORA_YEAR_RUNS:-5}"
year_load="${PINORA_YEAR_LOAD:-0}"
folder years 10 620
say "Year summary and search: ten years of 620-row months, $year_runs runs"
rm -rf "${work:?}/run"/* "${work:?}/tmp"/*
start_program years
sleep 0.5
for _ in $(seq "$year_load"); do
    (while :; do :; done) &
    pids+=("$!")
done
((year_load)) && say "with $year_load busy processes; $(uptime)"
yp="${pid[years]}"
for i in $(seq "$year_runs"); do
    # The 表示 menu opens (not timed), then its Y opens the year window.
    press years alt+v 150 >/dev/null
    press years y 300 | cut -d' ' -f1 >>"$work/yopen"
    "$probe" press "$yp" "年間集計" Prior 300 | cut -d' ' -f1 >>"$work/yprev"
    "$probe" press "$yp" "年間集計" Next 300 | cut -d' ' -f1 >>"$work/ynext"
    "$probe" close "$yp" "年間集計"
done
# The search window with a word found in every month (not timed), then
# Enter again and again.
press years ctrl+f 300 >/dev/null
fwin="$(xdotool search --onlyvisible --pid "$yp" --name "^検索$" | head -1)"
[[ -n "$fwin" ]] || { echo "no search window" >&2; exit 1; }
xdotool type --delay 80 "歯医者"
for i in $(seq "$year_runs"); do
    "$probe" press "$yp" "検索" Return 300 | cut -d' ' -f1 >>"$work/yfind"
done
"$probe" close "$yp" "検索"
worst() { sort -n | tail -1; }
target "year window (Y), worst of $year_runs" "$(worst <"$work/yopen")" 16 ms
target "前年 (PageUp), worst of $year_runs" "$(worst <"$work/yprev")" 16 ms
target "翌年 (PageDown), worst of $year_runs" "$(worst <"$work/ynext")" 16 ms
target "search of ten years (Enter), worst of $year_runs" "$(worst <"$work/yfind")" 50 ms
stop_programs
