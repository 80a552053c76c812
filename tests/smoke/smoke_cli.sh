#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Smoke test of the installed program from a terminal, without a display.
#
#   smoke_cli.sh CMAKE BUILD_DIR SOURCE_DIR
#
# 1. --help, -h and --version answer and exit 0 with no display at all; an
#    unknown option is refused with the usage on standard error and exit 2.
# 2. --export-csv writes the months of the data folder as CSV to standard
#    output or to a file, without a display; a damaged month is named on
#    standard error and the exit status is 1.  --year-summary YYYY prints
#    the year's table the same way.
# 3. A running copy ignores SIGXFSZ (a file-size limit makes a save fail
#    instead of ending the program) and leaves no lock file behind.  At its
#    start it removes what saves cut short left in data/ (the program's own
#    temporary names, of every month) and nothing else.
# 4. A read-only program folder holding none of the user's files, used by
#    an unprivileged user: the settings and month files are kept in
#    $XDG_DATA_HOME/pinora (or ~/.local/share/pinora), the program folder
#    stays as installed.

CMAKE="$1"
BUILD="$2"
SOURCE="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prog="$work/program"
install_program "$prog"
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

# --- 1. options that answer at once --------------------------------------
for opt in --help -h; do
    out="$("${nodisplay[@]}" "$prog/pinora" "$opt")" || fail "$opt did not exit 0"
    grep -q -- '--export-csv' <<<"$out" || fail "$opt does not list --export-csv"
done
out="$("${nodisplay[@]}" "$prog/pinora" --version)" || fail "--version did not exit 0"
[[ "$out" == *0.9.4* && "$out" == *ピノラ* ]] || fail "--version printed: $out"
rc=0
"${nodisplay[@]}" "$prog/pinora" --bogus >"$work/out" 2>"$work/err" || rc=$?
[[ $rc -eq 2 ]] || fail "an unknown option exited $rc, not 2"
[[ ! -s "$work/out" ]] || fail "an unknown option printed on standard output"
grep -q -- '--bogus' "$work/err" && grep -q -- '--help' "$work/err" || fail "no usage on standard error"

# --- 2. CSV export ---------------------------------------------------------
user_files "$prog"
ym="$(date +%Y-%m)"
"${nodisplay[@]}" "$prog/pinora" --export-csv >"$work/all.csv" 2>"$work/err" \
    || { cat "$work/err" >&2; fail "--export-csv failed"; }
printf 'month,date,kind,class,amount,remark,row\r\n2020-01,2020-01-01,収入,給与,200000,冬,entry\r\n%s,,収入,給与,250000,,plan\r\n%s,%s-01,支出,食費,-1234,"昼食, 駅前",entry\r\n%s,%s-01,支出,日用品,-398,,entry\r\n' \
    "$ym" "$ym" "$ym" "$ym" "$ym" >"$work/want.csv"
cmp "$work/want.csv" "$work/all.csv" || { diff "$work/want.csv" "$work/all.csv" >&2; fail "unexpected CSV"; }
"${nodisplay[@]}" "$prog/pinora" --export-csv "$work/file.csv" || fail "--export-csv FILE failed"
cmp "$work/want.csv" "$work/file.csv" || fail "the CSV file differs from standard output"
printf '2\r\n1,"支出","食費",-1,""\r\n' | to_cp932 >"$prog/data/201912.dat"
rc=0
"${nodisplay[@]}" "$prog/pinora" --export-csv >"$work/damaged.csv" 2>"$work/err" || rc=$?
[[ $rc -eq 1 ]] || fail "a damaged month gave exit status $rc, not 1"
grep -q '201912.dat' "$work/err" || fail "the damaged month is not named on standard error"
grep -q '^2019-12,2019-12-01,支出,食費,-1,' "$work/damaged.csv" || fail "the readable row of the damaged month is missing"
"${nodisplay[@]}" "$prog/pinora" --year-summary 2020 >"$work/year.txt" 2>"$work/err" \
    || { cat "$work/err" >&2; fail "--year-summary failed"; }
want="$(printf '収入\t給与\t200,000\t\t\t\t\t\t\t\t\t\t\t\t200,000\t200,000\r')"
grep -qxF -- "$want" "$work/year.txt" || { cat -A "$work/year.txt" >&2; fail "--year-summary: no line of 給与 as expected"; }
[[ "$(wc -l <"$work/year.txt")" -eq 8 ]] || fail "--year-summary: not 8 lines (headings, 3 classes, 4 totals)"
rc=0
"${nodisplay[@]}" "$prog/pinora" --year-summary 2019 >"$work/year.txt" 2>"$work/err" || rc=$?
[[ $rc -eq 1 ]] || fail "--year-summary of a damaged month gave exit status $rc, not 1"
grep -q '201912.dat' "$work/err" || fail "--year-summary does not name the damaged month"
grep -q "$(printf '^支出\t食費\t\t')" "$work/year.txt" || fail "--year-summary 2019: unexpected 食費 line"
rm "$prog/data/201912.dat"

# --- 3. a running copy -------------------------------------------------------
left=(.202001.dat.pinora-tmp-AbC123 .201512.dat.pinora-tmp-x9Y8z7)
kept=(.202001.dat.pinora-tmp-AbC12 .202001.dat.pinora-tmp-AbC1234 .mine.dat.pinora-tmp-AbC123
      202001.dat.pinora-tmp-AbC123 .202001.dat.bak)
for n in "${left[@]}" "${kept[@]}"; do echo "cut short" >"$prog/data/$n"; done
mkdir "$prog/data/.202002.dat.pinora-tmp-Folder"
log="$work/program.log"
start_program "$prog" "$log" QT_QPA_PLATFORM=offscreen
sleep 2
alive "$pid" "$log" "2 seconds after the start"
# SIGXFSZ is signal 25: bit 24 of the ignored-signal mask.
mask="$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$pid/status")"
(( (16#$mask >> 24) & 1 )) || fail "the running program does not ignore SIGXFSZ (SigIgn $mask)"
[[ -e "$prog/.pinora-instance.lock" ]] || fail "no lock file in the program folder while running"
for n in "${left[@]}"; do [[ ! -e "$prog/data/$n" ]] || fail "the leftover $n of a save cut short is still there"; done
for n in "${kept[@]}" .202002.dat.pinora-tmp-Folder; do
    [[ -e "$prog/data/$n" ]] || fail "$n, not a leftover of the program's, was removed"
done
rm -r "${kept[@]/#/$prog/data/}" "$prog/data/.202002.dat.pinora-tmp-Folder"
stop_program "$pid"
[[ ! -e "$prog/.pinora-instance.lock" ]] || fail "the lock file is left behind"
no_sanitizer_report "$log"

# --- 4. read-only program folder, unprivileged user -------------------------
if [[ "$(id -u)" -ne 0 ]] || ! command -v setpriv >/dev/null; then
    echo "PASS (the read-only folder case needs root and setpriv: skipped)"
    exit 0
fi
chmod 755 "$work"
ro="$work/installed"
install_program "$ro"
chmod 755 "$ro"
home="$work/home"
mkdir -p "$home/.local/share/pinora"
user_files "$home/.local/share/pinora"
chown -R 65534:65534 "$home"
snapshot "$ro" . >"$work/ro-before"
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups
           env -u XDG_DATA_HOME HOME="$home" TMPDIR="$work/tmp-nobody" XDG_RUNTIME_DIR=)
mkdir -p "$work/tmp-nobody" && chown 65534:65534 "$work/tmp-nobody"
"${as_nobody[@]}" "$ro/pinora" --export-csv >"$work/nobody.csv" 2>"$work/err" \
    || { cat "$work/err" >&2; fail "--export-csv as an unprivileged user failed"; }
cmp "$work/want.csv" "$work/nobody.csv" || fail "the export did not read the user's data folder"

before_ini="$(stat -c %i "$home/.local/share/pinora/Pinora.ini")"
log="$work/nobody.log"
( cd / && exec "${as_nobody[@]}" QT_QPA_PLATFORM=offscreen "$ro/pinora" >"$log" 2>&1 ) &
pid=$!
pids+=("$pid")
sleep 2
alive "$pid" "$log" "read-only folder, 2 seconds after the start"
[[ -e "$home/.local/share/pinora/.pinora-instance.lock" ]] || fail "no lock in the user's data folder"
stop_program "$pid"
[[ "$(stat -c %i "$home/.local/share/pinora/Pinora.ini")" != "$before_ini" ]] \
    || fail "the settings in the user's data folder were not written at the end"
snapshot "$ro" . >"$work/ro-after"
diff -u "$work/ro-before" "$work/ro-after" || fail "the read-only program folder changed"

# XDG_DATA_HOME is where a first start there puts the folder.
xdg="$work/xdg"
mkdir -p "$xdg" && chown 65534:65534 "$xdg"
log="$work/xdg.log"
( cd / && exec "${as_nobody[@]}" XDG_DATA_HOME="$xdg" QT_QPA_PLATFORM=offscreen "$ro/pinora" >"$log" 2>&1 ) &
pid=$!
pids+=("$pid")
for _ in $(seq 50); do
    [[ -d "$xdg/pinora" ]] && break
    sleep 0.1
done
[[ -d "$xdg/pinora" ]] || fail "no folder made in \$XDG_DATA_HOME/pinora"
alive "$pid" "$log" "first start in \$XDG_DATA_HOME"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
snapshot "$ro" . >"$work/ro-after"
diff -u "$work/ro-before" "$work/ro-after" || fail "the read-only program folder changed"

echo "PASS"
