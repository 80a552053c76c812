#!/usr/bin/env bash
# Smoke test of the installed program on a virtual X display: which windows
# a user sees.
#
#   smoke_window.sh CMAKE BUILD_DIR SOURCE_DIR
#
# 1. With settings and today's month file in place the program opens today's
#    month: its only window is the main window, captioned with the month, and
#    no message box or dialog waits for an answer.
# 2. A second copy started beside it shows one message box (titled ピノラ),
#    leaves the first copy running and touches no file.
# 3. The first start in an empty program folder shows the first-run dialog
#    and nothing else, and writes nothing before it is answered.

CMAKE="$1"
BUILD="$2"
SOURCE="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

command -v Xvfb >/dev/null || fail "Xvfb is not installed (package xvfb)"
command -v xwininfo >/dev/null || fail "xwininfo is not installed (package x11-utils)"

# A display of our own; Xvfb picks a free number and tells it on fd 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
extra_cleanup+=("$!")
for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
done
[[ -s "$work/display" ]] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# The titles of the top-level windows that are shown, one a line, sorted.
shown_windows() {
    local id
    xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) ".*/\1/p' | while read -r id; do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            xwininfo -id "$id" | sed -n 's/^xwininfo: Window id: 0x[0-9a-f]* "\(.*\)"$/\1/p'
        fi
    done | LC_ALL=C sort
}

# wait_windows WHAT PID LOG TITLE...: waits (at most 20 s) until exactly
# these windows are shown, then half a second more to see that it stays so.
# Fails at once, with its output, when the program PID has ended.
wait_windows() {
    local what="$1" p="$2" log="$3" want got
    shift 3
    want="$(printf '%s\n' "$@" | LC_ALL=C sort)"
    for _ in $(seq 200); do
        alive "$p" "$log" "$what"
        got="$(shown_windows)"
        if [[ "$got" == "$want" ]]; then
            sleep 0.5
            got="$(shown_windows)"
            [[ "$got" == "$want" ]] && return 0
        fi
        sleep 0.1
    done
    echo "--- all top-level windows on $DISPLAY:" >&2
    xwininfo -root -children >&2 || true
    echo "--- output of the program:" >&2
    cat "$log" >&2
    fail "$what: the windows shown are
${got:-(none)}
but should be
$want"
}

# --- 1. start into today's month -----------------------------------------
prog="$work/program"
install_program "$prog"
user_files "$prog"
snapshot "$prog" Pinora.ini data >"$work/before"
main_title="ピノラ-$(date +%Y)年$(date +%m)月分-"

log1="$work/first-copy.log"
start_program "$prog" "$log1"
first=$pid
wait_windows "start with today's month file" "$first" "$log1" "$main_title"

# --- 2. a second copy ----------------------------------------------------
log2="$work/second-copy.log"
start_program "$prog" "$log2"
second=$pid
wait_windows "second copy" "$second" "$log2" "$main_title" "ピノラ"
alive "$first" "$log1" "second copy"
stop_program "$second"
wait_windows "after the second copy ended" "$first" "$log1" "$main_title"

stop_program "$first"
snapshot "$prog" Pinora.ini data >"$work/after"
diff -u "$work/before" "$work/after" || fail "the settings or the data folder changed"
no_sanitizer_report "$log1"
no_sanitizer_report "$log2"

# --- 3. first start in an empty program folder ---------------------------
fresh="$work/fresh"
install_program "$fresh"
ls "$fresh" >"$work/fresh-before"
log3="$work/fresh.log"
start_program "$fresh" "$log3"
wait_windows "first start" "$pid" "$log3" "初期設定 -月開始日の設定-"
ls "$fresh" >"$work/fresh-after"
diff -u "$work/fresh-before" "$work/fresh-after" \
    || fail "the first start wrote files before the start day was chosen"
stop_program "$pid"
no_sanitizer_report "$log3"

echo "PASS"
