# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers shared by the smoke tests (sourced).
#   $CMAKE, $BUILD, $SOURCE are set by the test script from its arguments.

set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/pinora-smoke.XXXXXX")"
pids=()
extra_cleanup=()
cleanup() {
    local p
    for p in "${pids[@]}"; do
        kill -KILL "$p" 2>/dev/null || true
    done
    # Helpers such as Xvfb get SIGTERM, so that they remove their sockets.
    for p in "${extra_cleanup[@]}"; do
        kill -TERM "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# A sanitizer build reports leaks when the program ends; those of system
# libraries listed in .ci/lsan.supp are not the program's.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$SOURCE/.ci/lsan.supp:print_suppressions=0}"

# A private temporary and runtime folder, so that a copy of the program the
# user has open elsewhere is not taken for the one under test.
mkdir -p "$work/tmp" "$work/run"
chmod 700 "$work/run"

# install_program DIR: lays out a program folder with cmake --install.
install_program() {
    "$CMAKE" --install "$BUILD" --prefix "$1" >"$work/install.log" 2>&1 \
        || { cat "$work/install.log" >&2; fail "cmake --install --prefix $1 failed"; }
}

to_cp932() { iconv -f UTF-8 -t CP932; }

# user_files DIR: settings as the program writes them after a first start
# with the start day 1 (so today's period is the calendar month and its file
# is data/yyyymm.dat), today's month file and an older one.
user_files() {
    local dir="$1"
    printf '[Opt]\r\nRRead=False\r\nmStart=1\r\n[iClas]\r\nNum=2\r\n1=食費\r\n2=日用品\r\n[eClas]\r\nNum=1\r\n1=給与\r\n' \
        | to_cp932 >"$dir/Pinora.ini"
    mkdir -p "$dir/data"
    printf '3\r\n0,"収入","給与",250000,""\r\n1,"支出","食費",-1234,"昼食, 駅前"\r\n1,"支出","日用品",-398,""\r\n' \
        | to_cp932 >"$dir/data/$(date +%Y%m).dat"
    printf '1\r\n1,"収入","給与",200000,"冬"\r\n' | to_cp932 >"$dir/data/202001.dat"
}

# snapshot DIR PATH...: names, kinds, sizes and checksums of the paths in DIR.
snapshot() {
    local dir="$1"
    shift
    # The marker of the running program (data/.pinora-open.HOST) is left out.
    (cd "$dir" && find "$@" ! -name '.pinora-open.*' -printf '%p %y %s\n' | LC_ALL=C sort \
        && find "$@" -type f ! -name '.pinora-open.*' -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}

# start_program DIR LOG [env...]: starts DIR/pinora from another working
# folder, as a user would; sets $pid.
start_program() {
    local dir="$1" log="$2"
    shift 2
    (
        cd /
        exec env TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" "$@" "$dir/pinora" >"$log" 2>&1
    ) &
    pid=$!
    pids+=("$pid")
}

# start_as_nobody DIR LOG: starts DIR/pinora as the user nobody (the test
# runs as root), with no home and no runtime folder of its own; sets $pid.
start_as_nobody() {
    local dir="$1" log="$2"
    ( cd / && exec setpriv --reuid=65534 --regid=65534 --clear-groups \
        env HOME=/nonexistent TMPDIR=/tmp XDG_RUNTIME_DIR= "$dir/pinora" >"$log" 2>&1 ) &
    pid=$!
    pids+=("$pid")
}

# ended PID: true once the program PID has ended (at most 5 seconds).
ended() {
    local i
    for i in $(seq 50); do
        kill -0 "$1" 2>/dev/null || { wait "$1" 2>/dev/null || true; return 0; }
        sleep 0.1
    done
    return 1
}

# stop_program PID: SIGTERM, then at most 5 seconds for it to end.
stop_program() {
    kill -TERM "$1" 2>/dev/null || true
    ended "$1" || fail "the program did not end within 5 seconds of SIGTERM"
}

# alive PID LOG WHAT: fails (showing the log) when the program has ended.
alive() {
    local p="$1" log="$2" rc=0
    if ! kill -0 "$p" 2>/dev/null; then
        wait "$p" || rc=$?
        cat "$log" >&2
        fail "$3: the program ended by itself (exit status $rc)"
    fi
}

# no_sanitizer_report LOG
no_sanitizer_report() {
    if grep -q 'runtime error\|AddressSanitizer\|LeakSanitizer' "$1"; then
        cat "$1" >&2
        fail "the sanitizers reported an error"
    fi
}
