#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Smoke test of the installed program on a virtual X display: which windows
# a user sees.
#
#   smoke_window.sh CMAKE BUILD_DIR SOURCE_DIR
#
# 1. With settings and today's month file in place the program opens today's
#    month: its only window is the main window, captioned with the month, and
#    no message box or dialog waits for an answer.  Its X class is the
#    StartupWMClass of the desktop entry.
# 2. A second copy started beside it shows one message box (titled ピノラ),
#    leaves the first copy running and touches no file, even when it was
#    started with another runtime folder or by another user (the lock is in
#    the program folder).
#    A copy from a second program folder whose data/ is a link to the first
#    one's data folder is refused the same way: the lock belongs to the data
#    folder as it is on disk.
#    The running copy's main window comes to the front: a second start
#    raises it above another program's window, and it stays there once the
#    message is answered.  (That it gets the keyboard focus too is the
#    window manager's part, through _NET_ACTIVE_WINDOW; without one the X
#    server refuses a focus change with an older time than the last.)
# 5. With no font that can show Japanese the start says so, in a message
#    and on standard error, naming the packages to install; after OK the
#    program goes on to its main window.
# 3. The first start in an empty program folder shows the first-run dialog
#    and nothing else, and writes nothing before it is answered.
# 4. Settings the user cannot read (another user's, mode 0400) are told and
#    the program ends there: no first-run dialog asks for a start day.

CMAKE="$1"
BUILD="$2"
SOURCE="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

source "$(dirname "${BASH_SOURCE[0]}")/xdisplay.sh"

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

# The main window's X class is the desktop entry's StartupWMClass: a dock or
# the shell matches the window to its launcher and icon by it.
command -v xprop >/dev/null || fail "xprop is not installed (package x11-utils)"
entry="$SOURCE/dist/jp.example.pinora.desktop"
want_class="$(sed -n 's/^StartupWMClass=//p' "$entry")"
[[ -n "$want_class" ]] || fail "$entry has no StartupWMClass"
main_id="$(xwininfo -root -children | grep -F "\"$main_title\"" | awk '{print $1; exit}')"
got_class="$(xprop -id "$main_id" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')"
[[ "$got_class" == "$want_class" ]] \
    || fail "the main window's X class is '${got_class}', the desktop entry's StartupWMClass '$want_class'"

# --- 2. a second copy ----------------------------------------------------
log2="$work/second-copy.log"
mkdir -m 700 "$work/run2"
start_program "$prog" "$log2" XDG_RUNTIME_DIR="$work/run2"
second=$pid
wait_windows "second copy" "$second" "$log2" "$main_title" "ピノラ"
alive "$first" "$log1" "second copy"
stop_program "$second"
wait_windows "after the second copy ended" "$first" "$log1" "$main_title"

# A second program folder on the same data folder, through a link.
twin="$work/twin"
install_program "$twin"
cp "$prog/Pinora.ini" "$twin/Pinora.ini"
ln -s "$prog/data" "$twin/data"
log5="$work/twin.log"
start_program "$twin" "$log5"
twin_pid=$pid
wait_windows "a copy on the same data folder" "$twin_pid" "$log5" "$main_title" "ピノラ"
alive "$first" "$log1" "a copy on the same data folder"
stop_program "$twin_pid"
[[ -L "$twin/data" ]] || fail "the second program folder's data link was replaced"

# Another user on the same folder sees the lock too (when the test runs as
# root and can start a copy as nobody).
if [[ "$(id -u)" -eq 0 ]] && command -v setpriv >/dev/null; then
    chmod 755 "$work"
    log4="$work/other-user.log"
    start_as_nobody "$prog" "$log4"
    other=$pid
    wait_windows "a copy of another user" "$other" "$log4" "$main_title" "ピノラ"
    alive "$first" "$log1" "a copy of another user"
    stop_program "$other"
    wait_windows "after the other user's copy ended" "$first" "$log1" "$main_title"
fi

# The running copy comes to the front: another program's window above it
# (a copy in a folder of its own), then a second start on the first folder.
other="$work/other"
install_program "$other"
user_files "$other"
log7="$work/other-folder.log"
start_program "$other" "$log7"
other_pid=$pid
wait_windows "a copy in another folder" "$other_pid" "$log7" "$main_title" "$main_title"
# The windows from the top down, as xwininfo lists them.
stacked() { xwininfo -root -children | grep -F "\"$main_title\"" | awk '{print $1}'; }
[[ "$(stacked | head -n1)" != "$main_id" ]] || fail "the other program's window did not open above the first one ($main_id; stacking: $(stacked | tr '\n' ' '))"
log8="$work/raised.log"
start_program "$prog" "$log8"
raiser=$pid
wait_windows "second copy over another window" "$raiser" "$log8" "$main_title" "$main_title" "ピノラ"
[[ "$(stacked | head -n1)" == "$main_id" ]] \
    || fail "a second start did not bring the running copy's main window to the front (stacking: $(stacked | tr '\n' ' '))"
# Its OK ends it; the running copy stays at the front.
command -v xdotool >/dev/null || fail "xdotool is not installed (package xdotool)"
box="$(xdotool search --name '^ピノラ$' | head -n1)"
xdotool windowfocus --sync "$box" key Return
ended "$raiser" || fail "the second copy did not end after its message"
[[ "$(stacked | head -n1)" == "$main_id" ]] || fail "after the second copy's message the running copy is not in front"
stop_program "$other_pid"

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

# --- 4. settings that cannot be read ------------------------------------
if [[ "$(id -u)" -eq 0 ]] && command -v setpriv >/dev/null; then
    locked="$work/locked"
    install_program "$locked"
    user_files "$locked"
    chmod 755 "$work" "$locked"
    chmod 400 "$locked/Pinora.ini"
    log6="$work/locked.log"
    start_as_nobody "$locked" "$log6"
    locked_pid=$pid
    wait_windows "unreadable settings" "$locked_pid" "$log6" "ピノラ"
    # Its OK ends the program (the message of the read-only folder, which a
    # start that went on would show first, would be followed by the
    # first-run dialog).
    if command -v xdotool >/dev/null; then
        win="$(xdotool search --name '^ピノラ$' | head -n1)"
        xdotool windowfocus --sync "$win" key Return
        for _ in $(seq 50); do
            kill -0 "$locked_pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$locked_pid" 2>/dev/null; then
            shown_windows >&2
            fail "unreadable settings: the program went on after the message"
        fi
        rc=0
        wait "$locked_pid" || rc=$?
        [[ $rc -eq 1 ]] || fail "unreadable settings: exit status $rc, not 1"
    else
        stop_program "$locked_pid"
    fi
    [[ "$(stat -c %a "$locked/Pinora.ini")" == 400 ]] || fail "the unreadable settings file was changed"
fi

# --- 5. no font that can show Japanese ------------------------------------
# A fontconfig with no font folders at all.
nofonts="$work/nofonts"
install_program "$nofonts"
user_files "$nofonts"
mkdir -p "$work/fc-cache"
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' "$work/fc-cache" >"$work/fonts.conf"
log9="$work/nofonts.log"
start_program "$nofonts" "$log9" FONTCONFIG_FILE="$work/fonts.conf"
nofonts_pid=$pid
wait_windows "no Japanese font" "$nofonts_pid" "$log9" "ピノラ"
grep -q 'fonts-ipafont-gothic fonts-ipafont-mincho' "$log9" \
    || { cat "$log9" >&2; fail "no Japanese font: standard error names no packages to install"; }
if command -v xdotool >/dev/null; then
    win="$(xdotool search --name '^ピノラ$' | head -n1)"
    xdotool windowfocus --sync "$win" key Return
    wait_windows "no Japanese font, after OK" "$nofonts_pid" "$log9" "$main_title"
fi
stop_program "$nofonts_pid"

echo "PASS"
