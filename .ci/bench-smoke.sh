#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Smoke test of the benchmarks: builds them and runs each once, briefly, on
# small months.  Checks that they run, not how fast (the targets are
# scripts/bench.sh's).  Takes well under two minutes.
#
#   bash .ci/bench-smoke.sh      (build folder: PINORA_BENCH_BUILD, default build-bench)
source "$(dirname "${BASH_SOURCE[0]}")/../bench/tools.sh"

build="${PINORA_BENCH_BUILD:-$PINORA_ROOT/build-bench}"
install_missing cmake ninja-build g++ qt6-base-dev libicu-dev libbenchmark-dev
bench_build "$build" pinora_bench pinora_benchdata pinora_bench_import

say "Benchmarks on small months"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$build/bench/pinora_bench" --pinora_sizes=200,2000 --benchmark_min_time=0.01 --pinora_targets=off | tee "$out"
# Every benchmark ran at both sizes and the targets were worked out.
for name in Cp932Decode MonthFileParse MonthFileLoad MonthFileLoadFresh Cp932Encode MonthFileBytes MonthFileSave \
    DayListPrint PlanListPrint VotesListPrint MonthListing Graph; do
    grep -q "^BM_$name/2000" "$out" || { echo "FAIL: BM_$name/2000 did not run" >&2; exit 1; }
done
grep -q "targets met" "$out" || { echo "FAIL: no targets worked out" >&2; exit 1; }

say "Program folder of the start-up benchmark"
folder="$(mktemp -d)"
trap 'rm -f "$out"; rm -rf "$folder"' EXIT
"$build/bench/pinora_benchdata" "$folder" 1 50 >/dev/null
[[ -f "$folder/Pinora.ini" && "$(ls "$folder/data" | wc -l)" -eq 12 ]] || { echo "FAIL: program folder not laid out" >&2; exit 1; }
say "Statements in, a few runs without a display"
QT_QPA_PLATFORM=offscreen PINORA_IMPORT_RUNS=3 "$build/bench/pinora_bench_import" --targets=off | tee "$out"
grep -q "^shown" "$out" && grep -q "^import" "$out" || { echo "FAIL: the import benchmark did not run" >&2; exit 1; }
echo "Benchmark smoke test passed"
