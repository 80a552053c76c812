#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets (fuzz/) with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs each over its seed corpus for a
# bounded time.  Any crash, sanitizer report, leak, input slower than one
# second, memory beyond 2 GB or broken property fails the run (exit 1).
#
#   bash .ci/fuzz.sh            # 60 s per target
#   PINORA_FUZZ_SECONDS=10 bash .ci/fuzz.sh
#
# The committed seeds are only read; inputs found on the way go to a
# scratch folder that is removed afterwards, except those that broke
# something, which are kept in the build folder (crash-*, leak-*, timeout-*).

source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

root="$PINORA_ROOT"
seconds="${PINORA_FUZZ_SECONDS:-60}"
build="${PINORA_FUZZ_BUILD:-$root/build-fuzz}"
targets=(monthfile inifile helpfile journal amount statement)

# Largest input per target: month and settings files of a few rows, the
# whole delivered manual, a journal of a few dozen changes, an amount box's
# text, a statement of a few dozen rows.
declare -A max_len=([monthfile]=8192 [inifile]=4096 [helpfile]=20000 [journal]=8192 [amount]=64 [statement]=8192)

# What the program's build needs, and clang 14 with its runtime libraries
# (libFuzzer lives in libclang-rt-14-dev).
ensure_packages
install_missing clang-14 libclang-rt-14-dev

configure_source "$root/fuzz" "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo
say "Building the fuzz targets in $build"
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-2}"

# The help target writes a file for some inputs: a memory file system keeps
# that from waiting on the disk.  (The long run is scripts/fuzz-long.sh.)
base=/tmp
[[ -d /dev/shm && -w /dev/shm ]] && base=/dev/shm
work="$(mktemp -d "$base/pinora-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

failed=()
summary=()
for t in "${targets[@]}"; do
    say "Fuzzing $t for ${seconds} s"
    mkdir -p "$work/$t" "$work/tmp-$t"
    log="$build/fuzz_$t.log"
    rc=0
    TMPDIR="$work/tmp-$t" "$build/fuzz_$t" \
        -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -detect_leaks=1 \
        -max_len="${max_len[$t]}" -print_final_stats=1 \
        -artifact_prefix="$build/$t-" \
        "$work/$t" "$root/fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
    execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
    corpus="$(find "$work/$t" -type f | wc -l)"
    if ((rc != 0)); then
        failed+=("$t")
        summary+=("$(printf '%-10s FAILED (exit %d) after %s executions' "$t" "$rc" "${execs:-?}")")
        grep -E 'ERROR|SUMMARY|property failed|Test unit written|Base64' "$log" | head -20 || true
        tail -40 "$log"
    else
        summary+=("$(printf '%-10s %10s executions, %6s/s, %5d new inputs, no failure' "$t" "${execs:-?}" "${rate:-?}" "$corpus")")
        tail -3 "$log"
    fi
done

say "Fuzzing summary (${seconds} s per target)"
printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
    echo "Fuzzing found failures in: ${failed[*]} (logs and inputs in $build)" >&2
    exit 1
fi
echo "Fuzzing: ${#targets[@]} targets, no failure."
