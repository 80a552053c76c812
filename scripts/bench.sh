#!/usr/bin/env bash
# Benchmarks of the ledger on large months: reading and saving a month file
# and building every list and the graph, for months of 1,000, 10,000 and
# 100,000 rows.  Prints the time per row and the targets, each a ratio of
# two times of this same run, and exits non-zero when one is missed:
#   loading a month   at most 3 x decoding its bytes from code page 932 alone
#                     (at 1,000 rows without the fixed cost of a load, which
#                     is shown apart),
#   saving a month    the same against encoding its text alone,
#   every list build  at most 1.3 x the time per row for 100,000 rows as for
#                     1,000.
#
#   bash scripts/bench.sh [options of the benchmark program]
#
# e.g. --benchmark_filter=Plan, --pinora_sizes=1000,10000,
# --benchmark_format=json (the table then goes to the error output).
# Settings (environment): PINORA_BENCH_BUILD (build folder, default
# build-bench), PINORA_BENCH_DIR (where the month files are made; default a
# folder in memory, /dev/shm), PINORA_BENCH_DISK_DIR (for the save on the
# disk, default the temporary folder).
source "$(dirname "${BASH_SOURCE[0]}")/../bench/tools.sh"

build="${PINORA_BENCH_BUILD:-$PINORA_ROOT/build-bench}"
install_missing cmake ninja-build g++ qt6-base-dev libicu-dev libbenchmark-dev
bench_build "$build" pinora_bench

say "Running the benchmarks (25 short repetitions each, interleaved; the fastest counts)"
exec "$build/bench/pinora_bench" --benchmark_repetitions=25 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.04 "$@"
