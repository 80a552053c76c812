#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Smoke test of the recovery journal, on a virtual X display of its own
# (needs Xvfb, xwininfo and xdotool).
#
#   smoke_journal.sh CMAKE BUILD_DIR SOURCE_DIR
#
# Three entries are typed and not saved, then the X server ends under the
# program (as a display server crash or a forced logout ends it).  The next
# start, on a new X server, asks whether to restore the three changes; the
# default answer (Return) restores them, and Ctrl+S writes them to the month
# file, which until then is as it was.

CMAKE="$1"
BUILD="$2"
SOURCE="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
command -v xdotool >/dev/null || fail "xdotool is not installed (package xdotool)"
source "$(dirname "${BASH_SOURCE[0]}")/xdisplay.sh"
xvfb="${extra_cleanup[-1]}"

prog="$work/program"
install_program "$prog"
user_files "$prog"
main_title="ピノラ-$(date +%Y)年$(date +%m)月分-"
month="$prog/data/$(date +%Y%m).dat"
journal="$prog/data/.$(date +%Y%m).dat.$(hostname).pinora-journal"
sum="$(sha256sum <"$month")"

log="$work/first.log"
start_program "$prog" "$log"
wait_windows "start" "$pid" "$log" "$main_title"
win="$(xdotool search --name "^${main_title}\$" | head -n1)"
xdotool windowfocus --sync "$win"
for amount in 111 222 333; do
    # Into the amount box (its place in the window), an amount, Return adds it.
    xdotool mousemove --window "$win" 195 63 click 1
    sleep 0.2
    xdotool type --delay 30 "$amount"
    xdotool key Return
    sleep 0.3
done
[[ -s "$journal" ]] || fail "no recovery journal beside the month file after three entries"
[[ "$(grep -c '^C ' "$journal")" == 3 ]] || { cat "$journal" >&2; fail "the journal does not hold three changes"; }

# The X server ends under the program.
kill -TERM "$xvfb"
wait "$xvfb" 2>/dev/null || true
ended "$pid" || fail "the program did not end with its X server"
[[ "$(sha256sum <"$month")" == "$sum" ]] || fail "the month file changed without a save"
[[ -s "$journal" ]] || fail "the journal went with the X server"

# A new X server, the next start: the question, Return restores.
rm -f "$work/display"
source "$(dirname "${BASH_SOURCE[0]}")/xdisplay.sh"
log="$work/second.log"
start_program "$prog" "$log"
# The question comes before the main window, as the start's other messages do.
wait_windows "the start after the X server ended" "$pid" "$log" "ピノラ"
box="$(xdotool search --name '^ピノラ$' | head -n1)"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_windows "after はい" "$pid" "$log" "$main_title"
[[ "$(sha256sum <"$month")" == "$sum" ]] || fail "restoring wrote the month file"
win="$(xdotool search --name "^${main_title}\$" | head -n1)"
xdotool windowfocus --sync "$win"
xdotool key ctrl+s
for _ in $(seq 50); do
    [[ "$(sha256sum <"$month")" != "$sum" ]] && break
    sleep 0.1
done
got="$(iconv -f CP932 -t UTF-8 <"$month" | tr -d '\r')"
for amount in 111 222 333; do
    grep -q ",-$amount," <<<"$got" || { echo "$got" >&2; fail "the entry of $amount yen was not restored"; }
done
[[ "$(head -n1 <<<"$got")" == 6 ]] || { echo "$got" >&2; fail "the month file does not hold six rows"; }
[[ -e "$journal" ]] && fail "the save left the journal behind"
stop_program "$pid"
no_sanitizer_report "$log"
echo "PASS"
