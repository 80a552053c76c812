#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Smoke test of the signals a desktop sends the program, on a virtual X
# display of its own (needs Xvfb, xwininfo and xdotool).
#
#   smoke_signals.sh CMAKE BUILD_DIR SOURCE_DIR
#
# 1. The main window carries the program's icon.  SIGTERM to the program
#    with an unchanged month ends it the way closing the main window does:
#    the settings are written, the month file is not.
# 2. With an entry added and not saved, SIGTERM asks the save question
#    instead of ending; a SIGHUP while it is open asks no second one; Cancel
#    keeps the program running with the month file untouched (the entry is
#    in the recovery journal beside it).
# 3. Under a file-size limit smaller than the month (ulimit -f), Ctrl+S shows
#    the failed-save message instead of ending the program by SIGXFSZ, and
#    the month file stays as it was.

CMAKE="$1"
BUILD="$2"
SOURCE="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
command -v xdotool >/dev/null || fail "xdotool is not installed (package xdotool)"
source "$(dirname "${BASH_SOURCE[0]}")/xdisplay.sh"

prog="$work/program"
install_program "$prog"
user_files "$prog"
main_title="ピノラ-$(date +%Y)年$(date +%m)月分-"
snapshot "$prog" data >"$work/data-before"

# --- 1. SIGTERM with nothing changed --------------------------------------
inode="$(stat -c %i "$prog/Pinora.ini")"
log="$work/first.log"
start_program "$prog" "$log"
wait_windows "start" "$pid" "$log" "$main_title"
# The main window carries the program's icon, in the theme's small sizes too.
icon="$(xprop -id "$(xdotool search --name "^${main_title}\$" | head -n1)" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u)"
grep -q 'Icon (16 x 16)' <<<"$icon" && grep -q 'Icon (32 x 32)' <<<"$icon" \
    || fail "the main window has no program icon (_NET_WM_ICON: ${icon:-none})"
kill -TERM "$pid"
ended "$pid" || fail "the program did not end within 5 seconds of SIGTERM with nothing changed"
[[ "$(stat -c %i "$prog/Pinora.ini")" != "$inode" ]] || fail "the settings were not written on SIGTERM"
snapshot "$prog" data >"$work/data-after"
diff -u "$work/data-before" "$work/data-after" || fail "SIGTERM changed the data folder"
[[ -e "$prog/data/.pinora-open.$(hostname)" ]] && fail "the marker of the running program outlived its end"
no_sanitizer_report "$log"

# --- 2. SIGTERM with an unsaved entry ---------------------------------------
log="$work/second.log"
start_program "$prog" "$log"
wait_windows "second start" "$pid" "$log" "$main_title"
win="$(xdotool search --name "^${main_title}\$" | head -n1)"
xdotool windowfocus --sync "$win"
# Into the amount box (its place in the window), an amount, Return adds it.
xdotool mousemove --window "$win" 195 63 click 1
sleep 0.3
xdotool type --delay 50 100
xdotool key Return
sleep 0.5
kill -TERM "$pid"
wait_windows "SIGTERM with an unsaved entry" "$pid" "$log" "$main_title" "ピノラ"
kill -HUP "$pid"
sleep 1
wait_windows "SIGHUP while the save question is open" "$pid" "$log" "$main_title" "ピノラ"
xdotool key Escape
wait_windows "after Cancel" "$pid" "$log" "$main_title"
journal="$prog/data/.$(date +%Y%m).dat.$(hostname).pinora-journal"
[[ -s "$journal" ]] || fail "the unsaved entry is not in the recovery journal"
snapshot "$prog" data | grep -v 'pinora-journal' >"$work/data-after"
diff -u "$work/data-before" "$work/data-after" || fail "the data folder changed without a Yes"
no_sanitizer_report "$log"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
# The next start would offer the entry back; that is smoke_journal's.
rm -f "$journal"

# --- 3. a save beyond the file-size limit ----------------------------------
month="$prog/data/$(date +%Y%m).dat"
{
    printf '200\r\n'
    for i in $(seq 200); do printf '1,"支出","食費",-%d,"file size limit"\r\n' "$i"; done
} | to_cp932 >"$month"
sum="$(sha256sum <"$month")"
log="$work/third.log"
( cd / && ulimit -f 4 && exec env TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" "$prog/pinora" >"$log" 2>&1 ) &
pid=$!
pids+=("$pid")
wait_windows "start with a month larger than the limit" "$pid" "$log" "$main_title"
win="$(xdotool search --name "^${main_title}\$" | head -n1)"
xdotool windowfocus --sync "$win"
xdotool key ctrl+s
wait_windows "Ctrl+S beyond the file-size limit" "$pid" "$log" "$main_title" "ピノラ"
[[ "$(sha256sum <"$month")" == "$sum" ]] || fail "the month file changed under the file-size limit"

echo "PASS"
