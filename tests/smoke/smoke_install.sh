#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Smoke test of the installed program folder.
#
#   smoke_install.sh CMAKE BUILD_DIR SOURCE_DIR
#
# 1. `cmake --install` lays out a fresh program folder: pinora and (when the
#    source tree has one) Help.dat, nothing else.
# 2. A user's Pinora.ini and data/ month files put into that folder survive a
#    second install byte for byte.
# 3. The installed program, started as a user would (from another working
#    folder, offscreen, nobody at the keyboard) with settings and today's
#    month file in place, comes up and keeps running; it writes nothing on
#    its own.  After SIGTERM it has ended, the data folder is byte-identical
#    and Pinora.ini is still there.

CMAKE="$1"
BUILD="$2"
SOURCE="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prog="$work/program"

# --- 1. install layout --------------------------------------------------
install_program "$prog"
[[ -x "$prog/pinora" ]] || fail "the program folder has no executable pinora"
expected="pinora"
if [[ -f "$SOURCE/Help.dat" ]]; then
    cmp -s "$SOURCE/Help.dat" "$prog/Help.dat" || fail "Help.dat was not delivered unchanged"
    expected=$'Help.dat\npinora'
fi
got="$(cd "$prog" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)"
[[ "$got" == "$expected" ]] || fail "unexpected program folder contents after install:
$got"

# --- 2. the user's files survive a re-install ----------------------------
user_files "$prog"
snapshot "$prog" Pinora.ini data >"$work/before"
snapshot "$prog" data >"$work/data-before"
install_program "$prog"
snapshot "$prog" Pinora.ini data >"$work/after-install"
diff -u "$work/before" "$work/after-install" || fail "a re-install changed the user's files"

# --- 3. start the program as a user would --------------------------------
log="$work/program.log"
start_program "$prog" "$log" QT_QPA_PLATFORM=offscreen
for _ in $(seq 30); do
    sleep 0.1
    kill -0 "$pid" 2>/dev/null || break
done
sleep 2
alive "$pid" "$log" "3 seconds after the start"

snapshot "$prog" Pinora.ini data >"$work/running"
[[ -f "$prog/data/.pinora-open.$(hostname)" ]] || fail "no marker of the running program in the data folder"
diff -u "$work/before" "$work/running" || fail "the running program changed the data folder or the settings"

stop_program "$pid"
[[ -f "$prog/Pinora.ini" ]] || fail "Pinora.ini is gone after the program ended"
[[ -e "$prog/data/.pinora-open.$(hostname)" ]] && fail "the marker of the running program outlived its end"
snapshot "$prog" data >"$work/data-after"
diff -u "$work/data-before" "$work/data-after" || fail "the data folder changed"
no_sanitizer_report "$log"

echo "PASS"
