#!/usr/bin/env bash
# Smoke test of the installed program folder.
#
#   smoke.sh CMAKE BUILD_DIR SOURCE_DIR
#
# 1. `cmake --install` lays out a fresh program folder: pinora and (when the
#    source tree has one) Help.dat, nothing else.
# 2. A user's Pinora.ini and data/ month files put into that folder survive a
#    second install byte for byte.
# 3. The installed program, started as a user would (from another working
#    folder, offscreen, nobody at the keyboard) with settings and today's
#    month file in place, comes up and keeps running; it writes no month
#    file on its own.  After SIGTERM it has ended, the data folder is
#    byte-identical and Pinora.ini is still there.

set -euo pipefail

CMAKE="$1"
BUILD="$2"
SOURCE="$3"

fail() { echo "FAIL: $*" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/pinora-smoke.XXXXXX")"
pid=""
cleanup() {
    if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

prog="$work/program"

# --- 1. install layout --------------------------------------------------
"$CMAKE" --install "$BUILD" --prefix "$prog" >"$work/install1.log" \
    || { cat "$work/install1.log"; fail "cmake --install failed"; }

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
# Settings as the program writes them after a first start with start day 1,
# so today's month is the calendar month and its file is data/yyyymm.dat.
to_cp932() { iconv -f UTF-8 -t CP932; }
printf '[Opt]\r\nRRead=False\r\nmStart=1\r\n[iClas]\r\nNum=2\r\n1=食費\r\n2=日用品\r\n[eClas]\r\nNum=1\r\n1=給与\r\n' \
    | to_cp932 >"$prog/Pinora.ini"
mkdir "$prog/data"
key="$(date +%Y%m)"
printf '3\r\n0,"収入","給与",250000,""\r\n1,"支出","食費",-1234,"昼食, 駅前"\r\n1,"支出","日用品",-398,""\r\n' \
    | to_cp932 >"$prog/data/$key.dat"
printf '1\r\n1,"収入","給与",200000,"冬"\r\n' | to_cp932 >"$prog/data/202001.dat"

# Names, kinds, sizes and checksums of the given paths in the program folder.
snapshot() {
    (cd "$prog" && find "$@" -printf '%p %y %s\n' | LC_ALL=C sort \
        && find "$@" -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
snapshot Pinora.ini data >"$work/before"
snapshot data >"$work/data-before"

"$CMAKE" --install "$BUILD" --prefix "$prog" >"$work/install2.log" \
    || { cat "$work/install2.log"; fail "second cmake --install failed"; }
snapshot Pinora.ini data >"$work/after-install"
diff -u "$work/before" "$work/after-install" || fail "a re-install changed the user's files"

# --- 3. start the program as a user would --------------------------------
# A private temporary and runtime folder, so that a copy of the program the
# user has open elsewhere is not taken for this one.
mkdir -p "$work/tmp" "$work/run"
chmod 700 "$work/run"
(
    cd /
    exec env QT_QPA_PLATFORM=offscreen TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" \
        "$prog/pinora" >"$work/program.log" 2>&1
) &
pid=$!

for _ in $(seq 30); do
    sleep 0.1
    kill -0 "$pid" 2>/dev/null || break
done
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
    rc=0
    wait "$pid" || rc=$?
    pid=""
    cat "$work/program.log" >&2
    fail "the program ended by itself within 3 seconds (exit status $rc)"
fi

snapshot Pinora.ini data >"$work/running"
diff -u "$work/before" "$work/running" || fail "the running program changed the data folder or the settings"

kill -TERM "$pid"
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    fail "the program did not end within 5 seconds of SIGTERM"
fi
wait "$pid" 2>/dev/null || true
pid=""

[[ -f "$prog/Pinora.ini" ]] || fail "Pinora.ini is gone after the program ended"
snapshot data >"$work/data-after"
diff -u "$work/data-before" "$work/data-after" || fail "the data folder changed"

if grep -q 'runtime error\|AddressSanitizer\|LeakSanitizer' "$work/program.log"; then
    cat "$work/program.log" >&2
    fail "the sanitizers reported an error"
fi

echo "program log:"
cat "$work/program.log"
echo "PASS"
