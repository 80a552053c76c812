#!/usr/bin/env bash
# End-to-end benchmark of what the user waits for, on months of 1,000,
# 10,000 and 100,000 rows: the installed program runs on a private virtual X
# display (Xvfb) and gets real key presses through XTest; each time runs from
# the key press to the last repaint of its windows (XDamage) before the
# screen stays still, or to the month file being replaced.
#
#   bash scripts/gui-bench.sh
#
# Measured, medians of interleaved runs (one program per size, all open at
# once, the sizes taken in turn):
#   start-up      from the start to the main window mapped (today's month)
#   listing       Ctrl+A until the month listing is painted
#   day switch    End in the day box: to the period's last day, the busiest
#                 (9,000 rows in the 100,000-row month); Home goes back
#   save          Ctrl+S until the month file is replaced
# and the memory the open listing takes per row (resident memory with the
# listing open less before it, 100,000 rows against 1,000), the peak memory
# of each program at the end.  Targets; exits non-zero when one is missed:
#   listing of 100,000 rows painted     at most 25 ms
#   listing memory per row              at most 40 bytes
#   day switch to the busiest day       at most 8 ms (100,000 rows)
#   start-up with 100,000 rows          at most 1.3 x with 1,000 rows
#
# Settings (environment): PINORA_BENCH_BUILD (build folder, default
# build-bench), PINORA_GUI_RUNS (runs of each operation, default 9),
# PINORA_GUI_SIZES (default "1000 10000 100000"; the targets need 1000 and
# 100000).
source "$(dirname "${BASH_SOURCE[0]}")/../bench/tools.sh"

build="${PINORA_BENCH_BUILD:-$PINORA_ROOT/build-bench}"
runs="${PINORA_GUI_RUNS:-9}"
read -r -a sizes <<<"${PINORA_GUI_SIZES:-1000 10000 100000}"

install_missing cmake ninja-build g++ qt6-base-dev libicu-dev libbenchmark-dev libx11-dev libxtst-dev \
    libxdamage-dev xvfb xdotool fonts-ipafont-mincho
bench_build "$build" pinora pinora_benchdata pinora_gui_probe pinora_startup_probe
probe="$build/bench/pinora_gui_probe"
startup="$build/bench/pinora_startup_probe"
[[ -x "$probe" ]] || { echo "pinora_gui_probe was not built (XTest or XDamage missing)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/pinora-gui.XXXXXX")"
xvfb_pid=""
pids=()
cleanup() {
    local p
    # (wait gives the status of the ended program: not a failure here)
    for p in "${pids[@]}"; do
        kill -TERM "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    if [[ -n "$xvfb_pid" ]]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

say "Program folders of ${sizes[*]} rows"
for n in "${sizes[@]}"; do
    cmake --install "$build" --prefix "$work/p$n" >/dev/null
    "$build/bench/pinora_benchdata" "$work/p$n" 1 "$n" >"$work/info$n"
done
caption="$(sed -n 's/^caption=//p' "$work/info${sizes[0]}")"

# A display of our own: Xvfb picks a free number and tells it.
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

median() { sort -n | awk '{v[NR] = $1} END {if (!NR) print -1; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
hwm_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

say "Start-up, $runs runs of each size, interleaved (after a warm-up)"
for n in "${sizes[@]}"; do
    (cd / && "$startup" "$caption" 60000 "$work/p$n/pinora") >/dev/null
done
for i in $(seq "$runs"); do
    order=("${sizes[@]}")
    ((i % 2)) || order=($(printf '%s\n' "${sizes[@]}" | tac))
    for n in "${order[@]}"; do
        (cd / && "$startup" "$caption" 60000 "$work/p$n/pinora") | cut -d' ' -f1 >>"$work/start$n"
    done
done

say "Opening one program of each size"
# The benchmark's own ends of the program leave its lock behind: start clean.
rm -rf "$work/run"/* "$work/tmp"/*
declare -A pid
for n in "${sizes[@]}"; do
    # Each program on its own: one window at a time with this caption.
    (cd / && exec "$work/p$n/pinora") >"$work/log$n" 2>&1 &
    pid[$n]=$!
    pids+=("${pid[$n]}")
    for _ in $(seq 600); do
        xdotool search --onlyvisible --pid "${pid[$n]}" >/dev/null 2>&1 && break
        sleep 0.05
    done
    xdotool search --onlyvisible --pid "${pid[$n]}" >/dev/null 2>&1 || { echo "no window of $n rows" >&2; exit 1; }
done
sleep 0.5

say "Operations, $runs runs of each, sizes in turn"
for i in $(seq "$runs"); do
    order=("${sizes[@]}")
    ((i % 2)) || order=($(printf '%s\n' "${sizes[@]}" | tac))
    for n in "${order[@]}"; do
        p="${pid[$n]}"
        before="$(rss_kb "$p")"
        "$probe" press "$p" "ピノラ-" ctrl+a 300 | cut -d' ' -f1 >>"$work/list$n"
        after="$(rss_kb "$p")"
        ((i == 1)) && echo "$((after - before))" >"$work/listmem$n"
        "$probe" close "$p" "今月分収支一覧"
        # The focus to the day box: a click opens its list, Escape closes
        # it again (not timed); then End picks the last day of the period.
        win="$(xdotool search --onlyvisible --pid "$p" --name "^ピノラ-" | head -1)"
        xdotool mousemove --window "$win" 25 30 click 1 sleep 0.2 key Escape sleep 0.2
        "$probe" press "$p" "ピノラ-" End 300 | cut -d' ' -f1 >>"$work/day$n"
        "$probe" press "$p" "ピノラ-" Home 300 >/dev/null
        # Back to the kind box, where the start-up leaves the focus.
        "$probe" press "$p" "ピノラ-" Tab 150 >/dev/null
        "$probe" press "$p" "ピノラ-" ctrl+s 100 "$(sed -n 's/^today=//p' "$work/info$n")" \
            | cut -d' ' -f2 >>"$work/save$n"
    done
done
for n in "${sizes[@]}"; do
    hwm_kb "${pid[$n]}" >"$work/hwm$n"
done

missed=0
check() {
    if awk "BEGIN {exit !($1)}"; then v=ok; else v=MISSED; missed=$((missed + 1)); fi
}
first="${sizes[0]}"
last="${sizes[-1]}"

say "Medians of $runs runs (ms); growth: the largest size against the smallest"
printf '  %-22s' "rows"
for n in "${sizes[@]}"; do printf ' %10s' "$n"; done
printf ' %10s\n' "growth"
for op in start list day save; do
    case $op in
        start) label="start-up" ;;
        list) label="listing (Ctrl+A)" ;;
        day) label="day switch (End)" ;;
        save) label="save (Ctrl+S)" ;;
    esac
    printf '  %-22s' "$label"
    for n in "${sizes[@]}"; do
        m="$(median <"$work/$op$n")"
        eval "${op}_$n=$m"
        printf ' %10.2f' "$m"
    done
    printf ' %9.2fx\n' "$(awk "BEGIN {print $(median <"$work/$op$last") / $(median <"$work/$op$first")}")"
done
printf '  %-22s' "rows of the busy day"
for n in "${sizes[@]}"; do printf ' %10s' "$(sed -n 's/^lastrows=//p' "$work/info$n")"; done
printf '\n  %-22s' "listing memory (KiB)"
for n in "${sizes[@]}"; do printf ' %10s' "$(cat "$work/listmem$n")"; done
printf '\n  %-22s' "peak memory (MiB)"
for n in "${sizes[@]}"; do printf ' %10.1f' "$(awk "BEGIN {print $(cat "$work/hwm$n") / 1024}")"; done
printf '\n'

say "Targets"
eval "t=\$list_$last"
check "$t <= 25"
printf '  %-44s %8.2f ms (at most 25)   %s\n' "listing of $last rows painted" "$t" "$v"
per_row="$(awk "BEGIN {print ($(cat "$work/listmem$last") - $(cat "$work/listmem$first")) * 1024 / ($last - $first)}")"
check "$per_row <= 40"
printf '  %-44s %8.1f B  (at most 40)   %s\n' "listing memory per row" "$per_row" "$v"
eval "t=\$day_$last"
check "$t <= 8"
printf '  %-44s %8.2f ms (at most 8)    %s\n' "day switch to $(sed -n 's/^lastrows=//p' "$work/info$last") rows" "$t" "$v"
eval "a=\$start_$last; b=\$start_$first"
check "$a <= 1.3 * $b"
printf '  %-44s %8.2f    (at most 1.30) %s\n' "start-up $last rows / $first rows" "$(awk "BEGIN {print $a / $b}")" "$v"


# An entry added with Return, each change written to the recovery journal
# and put on the disk (fsync) before the window shows it: from the key to
# the day list repainted, on the smallest month (the size of a household's).
journal_runs="${PINORA_GUI_JOURNAL_RUNS:-200}"
say "Adding an entry with the journal written and flushed, $journal_runs runs, $first rows"
p="${pid[$first]}"
win="$(xdotool search --onlyvisible --pid "$p" --name "^ピノラ-" | head -1)"
# The programs' windows lie on top of each other: this one to the top.
xdotool windowraise "$win" sleep 0.2
for i in $(seq "$journal_runs"); do
    # Into the amount box (not timed), an amount; Return adds the entry.
    xdotool mousemove --window "$win" 195 63 click 1 sleep 0.05 type 1
    "$probe" press "$p" "ピノラ-" Return 100 | cut -d' ' -f1 >>"$work/add$first"
done
month_file="$(sed -n 's/^today=//p' "$work/info$first")"
journal="$(dirname "$month_file")/.$(basename "$month_file").pinora-journal"
changes="$(grep -c '^C ' "$journal" 2>/dev/null || echo 0)"
# Saved, so that the program ends without the save question.
"$probe" press "$p" "ピノラ-" ctrl+s 100 "$month_file" >/dev/null
add_median="$(median <"$work/add$first")"
add_p99="$(sort -n "$work/add$first" | awk '{v[NR] = $1} END {i = int(NR * 0.99 + 0.999); print v[i < 1 ? 1 : i]}')"
printf '  %-44s %8.2f ms median, %.2f ms at the 99th percentile (%s changes journaled)\n' \
    "entry added (Return), journal flushed" "$add_median" "$add_p99" "$changes"
check "$add_p99 <= 16 && $changes >= $journal_runs"
printf '  %-44s %8.2f ms (at most 16)   %s\n' "entry on screen, 99th percentile" "$add_p99" "$v"

# ---------------------------------------------------------------- the year and the search
# A heavy household's ten years: 120 month files of 620 rows (50 of them
# plan rows) in a program folder of their own.  Timed, every run against
# its target (PINORA_YEAR_RUNS, default 5):
#   year window   Y in the open 表示 menu until 年間集計 is shown and filled
#                 (the first opening of the run makes the window; closing
#                 only hides it)
#   前年 / 翌年    PageUp, PageDown in the year window
#   search        Enter in the search window: every month read, hits listed
# PINORA_YEAR_LOAD=N keeps N processors busy meanwhile (a load of N).
year_runs="${PINORA_YEAR_RUNS:-5}"
year_load="${PINORA_YEAR_LOAD:-0}"
bench_build "$build" pinora pinora_benchdata pinora_gui_probe >/dev/null
ydir="$work/years"
cmake --install "$build" --prefix "$ydir" >/dev/null
"$build/bench/pinora_benchdata" "$ydir" 10 620 >"$work/yinfo"
ycaption="$(sed -n 's/^caption=//p' "$work/yinfo")"
say "Year summary and search: $(find "$ydir/data" -name '*.dat' | wc -l) month files of 620 rows, $year_runs runs"
(cd / && exec "$ydir/pinora") >"$work/ylog" 2>&1 &
ypid=$!
pids+=("$ypid")
for _ in $(seq 600); do
    xdotool search --onlyvisible --pid "$ypid" >/dev/null 2>&1 && break
    sleep 0.05
done
xdotool search --onlyvisible --pid "$ypid" >/dev/null 2>&1 || { cat "$work/ylog" >&2; echo "no window of ten years" >&2; exit 1; }
sleep 0.5
for _ in $(seq "$year_load"); do
    (while :; do :; done) &
    pids+=("$!")
done
((year_load)) && say "with $year_load busy processes; $(uptime)"
: >"$work/yopen"
: >"$work/yprev"
: >"$work/ynext"
: >"$work/yfind"
for i in $(seq "$year_runs"); do
    # The 表示 menu opens (not timed), then its Y opens the year window.
    "$probe" press "$ypid" "ピノラ-" alt+v 150 >/dev/null
    "$probe" press "$ypid" "ピノラ-" y 300 | cut -d' ' -f1 >>"$work/yopen"
    "$probe" press "$ypid" "年間集計" Prior 300 | cut -d' ' -f1 >>"$work/yprev"
    "$probe" press "$ypid" "年間集計" Next 300 | cut -d' ' -f1 >>"$work/ynext"
    "$probe" close "$ypid" "年間集計"
done
# The search window with a word found in every month (not timed), then
# Enter again and again.
"$probe" press "$ypid" "ピノラ-" ctrl+f 300 >/dev/null
fwin="$(xdotool search --onlyvisible --pid "$ypid" --name "^検索$" | head -1)"
[[ -n "$fwin" ]] || { echo "no search window" >&2; exit 1; }
xdotool type --delay 80 "歯医者"
for i in $(seq "$year_runs"); do
    "$probe" press "$ypid" "検索" Return 300 | cut -d' ' -f1 >>"$work/yfind"
done
"$probe" close "$ypid" "検索"

worst() { sort -n | tail -1; }
say "The year and the search (ms), each run"
for op in yopen yprev ynext yfind; do
    case $op in
        yopen) label="year window (Y)"; limit=16 ;;
        yprev) label="前年 (PageUp)"; limit=16 ;;
        ynext) label="翌年 (PageDown)"; limit=16 ;;
        yfind) label="search (Enter)"; limit=50 ;;
    esac
    w="$(worst <"$work/$op")"
    check "$w <= $limit && $w >= 0"
    printf '  %-22s %-40s worst %7.2f (at most %d)  %s\n' "$label" "$(tr '\n' ' ' <"$work/$op")" "$w" "$limit" "$v"
done

if ((missed)); then
    say "$missed target(s) missed"
    exit 1
fi
say "All gui targets met"
