#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# pinora --pdf yyyymm FILE from a terminal without a display: the month's
# report as a PDF whose text pdftotext reads back, and the exit statuses of
# --export-csv (1 also for a month without a file).
#
#   smoke_pdf.sh CMAKE BUILD_DIR SOURCE_DIR

CMAKE="$1"
BUILD="$2"
SOURCE="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

command -v pdftotext >/dev/null || fail "pdftotext (poppler-utils) is not installed"
prog="$work/program"
install_program "$prog"
user_files "$prog"
ym="$(date +%Y%m)"
# No display at all; a platform asked for by the environment is not used either.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)

"${nodisplay[@]}" "$prog/pinora" --pdf "$ym" "$work/month.pdf" 2>"$work/err" \
    || { cat "$work/err" >&2; fail "--pdf exited $?"; }
pdftotext -layout "$work/month.pdf" "$work/month.txt" || fail "pdftotext cannot read the PDF"
for want in "集計 -${ym:0:4}年${ym:4:2}月分-" "今月分収支一覧 -${ym:0:4}年${ym:4:2}月分-" "グラフ -${ym:0:4}年${ym:4:2}月分-" \
    "250,000" "-1,234" "昼食, 駅前" "-398" "【金額】"; do
    grep -qF -- "$want" "$work/month.txt" || fail "the PDF does not read back $want"
done
"${nodisplay[@]}" "$prog/pinora" --pdf "$ym" - >"$work/stdout.pdf" || fail "--pdf to standard output failed"
[[ "$(head -c 5 "$work/stdout.pdf")" == "%PDF-" ]] || fail "no PDF on standard output"

status() {
    local want="$1"
    shift
    local rc=0
    "${nodisplay[@]}" "$prog/pinora" "$@" >"$work/out" 2>"$work/err" || rc=$?
    [[ $rc -eq $want ]] || { cat "$work/err" >&2; fail "pinora $* exited $rc, not $want"; }
}
# A month without a file: 1, nothing written.
status 1 --pdf 199901 "$work/none.pdf"
[[ ! -e "$work/none.pdf" ]] || fail "a PDF was written for a month without a file"
grep -q '199901.dat' "$work/err" || fail "the missing month is not named"
# A damaged month: what could be read, 1, the file named.
printf '2\r\n1,"支出","食費",-1,""\r\n' | to_cp932 >"$prog/data/201912.dat"
status 1 --pdf 201912 "$work/damaged.pdf"
[[ -s "$work/damaged.pdf" ]] || fail "no PDF of the damaged month"
grep -q '201912.dat' "$work/err" || fail "the damaged month is not named"
# The output cannot be written: 4.
status 4 --pdf "$ym" "$work/no/such/folder/x.pdf"
# Arguments not understood: 2.
status 2 --pdf 2024 "$work/x.pdf"
status 2 --pdf 202413 "$work/x.pdf"
status 2 --pdf "$ym"
status 2 --pdf "$ym" "$work/x.pdf" extra
[[ ! -e "$work/x.pdf" ]] || fail "a refused command wrote a file"
# No start day yet: 3.
printf '[Opt]\r\nRRead=False\r\n' | to_cp932 >"$prog/Pinora.ini"
status 3 --pdf "$ym" "$work/x.pdf"
echo "smoke_pdf: ok"
