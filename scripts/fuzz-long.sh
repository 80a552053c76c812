#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The long fuzzing run: every target of fuzz/ for a given time on a given
# number of workers each, all targets at once, with the sanitizer build of
# .ci/fuzz.sh.  Afterwards prints per target its executions, their
# rate, the coverage libFuzzer counts (edges, features) and, unless
# --no-lines, the line coverage of the target's sources over the corpus it
# grew (a second build with clang's source coverage replays the corpus).
#
#   bash scripts/fuzz-long.sh                     # 600 s, 3 workers per target
#   bash scripts/fuzz-long.sh --seconds 120 --workers 2 --targets "inifile monthfile"
#
# The committed seeds are only read.  The grown corpora, the logs and any
# input that broke something (crash-*, leak-*, timeout-*) stay in the work
# folder (--out, default build-fuzz-long/), so a run can be looked at and
# continued.  Exits non-zero when a target failed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=600
workers=3
targets="monthfile inifile helpfile journal amount statement"
out="$root/build-fuzz-long"
lines=1

while (($#)); do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --workers) workers="$2"; shift 2 ;;
        --targets) targets="$2"; shift 2 ;;
        --out) out="$2"; shift 2 ;;
        --no-lines) lines=0; shift ;;
        -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done

declare -A max_len=([monthfile]=8192 [inifile]=4096 [helpfile]=20000 [journal]=8192 [amount]=64 [statement]=8192)
# The sources each target is there for, for the line coverage.
declare -A sources=(
    [monthfile]="core/files/monthformat.cpp core/files/fields.cpp"
    [inifile]="core/files/operationini.cpp core/settings.cpp"
    [helpfile]="core/files/helpfile.cpp core/files/fields.cpp"
    [journal]="core/files/journalformat.cpp core/rowchange.cpp"
    [amount]="core/entryinput.cpp core/fullwidth.cpp"
    [statement]="core/files/statementformat.cpp core/statement.cpp")

say() { printf '\n== %s\n' "$*"; }

build="$out/build"
mkdir -p "$out"
say "Building the fuzz targets in $build"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-4}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Files the targets write go to memory where there is some.
tmp="$out/tmp"
[[ -d /dev/shm && -w /dev/shm ]] && tmp="$(mktemp -d /dev/shm/pinora-fuzz-long.XXXXXX)"
mkdir -p "$tmp"
trap 'rm -rf "$tmp"' EXIT

say "Fuzzing ${targets} for ${seconds} s, ${workers} workers each"
pids=()
for t in $targets; do
    corpus="$out/corpus-$t"
    logs="$out/logs-$t"
    rm -rf "$logs"
    mkdir -p "$corpus" "$logs" "$tmp/$t"
    (
        cd "$logs"
        TMPDIR="$tmp/$t" "$build/fuzz_$t" \
            -jobs="$workers" -workers="$workers" \
            -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -detect_leaks=1 \
            -max_len="${max_len[$t]}" -print_final_stats=1 \
            -artifact_prefix="$out/$t-" \
            "$corpus" "$root/fuzz/corpus/$t" >"$logs/main.log" 2>&1
    ) &
    pids+=($!)
done
failed=()
i=0
for t in $targets; do
    wait "${pids[$i]}" || true
    i=$((i + 1))
done

if ((lines)); then
    cov="$out/build-coverage"
    say "Building the targets for line coverage in $cov"
    cmake -S "$root/fuzz" -B "$cov" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPINORA_FUZZ_COVERAGE=ON >/dev/null
    cmake --build "$cov" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
fi

say "Summary (${seconds} s, ${workers} workers per target)"
printf '%-10s %12s %9s %7s %8s  %s\n' target executions "exec/s" edges features "line coverage"
for t in $targets; do
    logs="$out/logs-$t"
    execs=0
    bad=0
    for log in "$logs"/fuzz-*.log; do
        [[ -f "$log" ]] || continue
        n="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
        execs=$((execs + ${n:-0}))
        grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error|property failed' "$log" && bad=1
    done
    last="$(grep -hE '^#[0-9]+' "$logs"/fuzz-*.log 2>/dev/null | grep -oE 'cov: [0-9]+ ft: [0-9]+' | sort -t' ' -k2 -n | tail -1)"
    edges="$(echo "$last" | awk '{print $2}')"
    features="$(echo "$last" | awk '{print $4}')"
    rate=$((execs / seconds))
    linecov=""
    if ((lines)); then
        prof="$out/coverage-$t"
        rm -rf "$prof"
        mkdir -p "$prof"
        LLVM_PROFILE_FILE="$prof/%p.profraw" TMPDIR="$tmp/$t" \
            "$cov/fuzz_$t" -runs=0 -max_len="${max_len[$t]}" "$out/corpus-$t" "$root/fuzz/corpus/$t" >"$prof/replay.log" 2>&1 || true
        llvm-profdata-14 merge -sparse "$prof"/*.profraw -o "$prof/merged.profdata"
        files=()
        for s in ${sources[$t]}; do files+=("$root/$s"); done
        llvm-cov-14 report "$cov/fuzz_$t" -instr-profile="$prof/merged.profdata" "${files[@]}" >"$prof/report.txt"
        linecov="$(awk -v root="$root/" '$1 ~ /\.cpp$/ {f=$1; sub(root, "", f); printf "%s %s  ", f, $10}' "$prof/report.txt")"
    fi
    if ((bad)); then
        failed+=("$t")
        printf '%-10s FAILED after %s executions (logs in %s)\n' "$t" "$execs" "$logs"
    else
        printf '%-10s %12s %9s %7s %8s  %s\n' "$t" "$execs" "$rate" "${edges:-?}" "${features:-?}" "$linecov"
    fi
done
if ((${#failed[@]})); then
    echo "Fuzzing found failures in: ${failed[*]}" >&2
    exit 1
fi
