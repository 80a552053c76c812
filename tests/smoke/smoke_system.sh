#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Smoke test of the system install (a build with PINORA_SYSTEM_LAYOUT, as a
# distribution package is built).
#
#   smoke_system.sh CMAKE BUILD_DIR SOURCE_DIR
#
# 1. `cmake --install` with DESTDIR and the prefix /usr lays out bin/pinora,
#    share/pinora/Help.dat and the manual pages.
# 2. The installed program keeps the user's files in $XDG_DATA_HOME/pinora
#    even though its own folder can be written (root, or a user's
#    --prefix ~/.local): --export-csv reads the book kept there, and a start
#    and an end (SIGTERM) write the settings there and nothing below the
#    prefix.

CMAKE="$1"
BUILD="$2"
SOURCE="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

stage="$work/stage"
DESTDIR="$stage" "$CMAKE" --install "$BUILD" --prefix /usr >"$work/install.log" 2>&1 \
    || { cat "$work/install.log" >&2; fail "cmake --install with DESTDIR failed"; }
usr="$stage/usr"
[[ -x "$usr/bin/pinora" ]] || fail "no bin/pinora"
cmp -s "$SOURCE/Help.dat" "$usr/share/pinora/Help.dat" || fail "share/pinora/Help.dat missing or changed"
[[ -f "$usr/share/man/man1/pinora.1" && -f "$usr/share/man/ja/man1/pinora.1" ]] || fail "a manual page is missing"

# The manual pages name every option the usage names, and the reverse.
env -u DISPLAY "$usr/bin/pinora" --help >"$work/usage" || fail "--help"
opts() { grep -o -- '--[a-z][a-z-]*' | LC_ALL=C sort -u; }
opts <"$work/usage" >"$work/usage-opts"
for page in "$usr/share/man/man1/pinora.1" "$usr/share/man/ja/man1/pinora.1"; do
    sed 's/\\-/-/g' "$page" | opts | grep -vx -- '--' >"$work/page-opts" || true
    diff -u "$work/usage-opts" "$work/page-opts" || fail "${page#"$usr"/} and --help name other options"
done

# The program folder is writable here and holds a stray settings file and
# data folder: none of it may be used.
printf '[Opt]\r\nmStart=7\r\n' >"$usr/bin/Pinora.ini"
mkdir "$usr/bin/data"
snapshot "$stage" usr >"$work/usr-before"

xdg="$work/xdg"
mkdir -p "$xdg/pinora"
user_files "$xdg/pinora"
ym="$(date +%Y-%m)"
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$xdg" "$usr/bin/pinora" --export-csv >"$work/all.csv" 2>"$work/err" \
    || { cat "$work/err" >&2; fail "--export-csv failed"; }
printf 'month,date,kind,class,amount,remark,row\r\n2020-01,2020-01-01,収入,給与,200000,冬,entry\r\n%s,,収入,給与,250000,,plan\r\n%s,%s-01,支出,食費,-1234,"昼食, 駅前",entry\r\n%s,%s-01,支出,日用品,-398,,entry\r\n' \
    "$ym" "$ym" "$ym" "$ym" "$ym" >"$work/want.csv"
cmp "$work/want.csv" "$work/all.csv" || { diff "$work/want.csv" "$work/all.csv" >&2; fail "--export-csv did not read \$XDG_DATA_HOME/pinora"; }
# --year-summary reads the same book (2020 holds the one income of 200,000).
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$xdg" "$usr/bin/pinora" --year-summary 2020 >"$work/year.txt" 2>"$work/err" \
    || { cat "$work/err" >&2; fail "--year-summary failed"; }
grep -q '200,000\|200000' "$work/year.txt" || { cat "$work/year.txt" >&2; fail "--year-summary did not read \$XDG_DATA_HOME/pinora"; }

inode="$(stat -c %i "$xdg/pinora/Pinora.ini")"
log="$work/program.log"
start_program "$usr/bin" "$log" QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$xdg"
for _ in $(seq 30); do
    sleep 0.1
    [[ -e "$xdg/pinora/.pinora-instance.lock" ]] && break
done
alive "$pid" "$log" "after the start"
[[ -e "$xdg/pinora/.pinora-instance.lock" ]] || fail "no lock in \$XDG_DATA_HOME/pinora"
stop_program "$pid"
[[ "$(stat -c %i "$xdg/pinora/Pinora.ini")" != "$inode" ]] || fail "the settings were not written in \$XDG_DATA_HOME/pinora"
snapshot "$stage" usr >"$work/usr-after"
diff -u "$work/usr-before" "$work/usr-after" || fail "the program wrote below the prefix"
no_sanitizer_report "$log"
echo "PASS"
