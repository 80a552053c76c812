#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmarks of the ledger on a heavy household's month (620 rows, forty
# classes, 2,000 different remarks) and on a stress month of 100,000 rows:
# reading and saving a month file and building every list and the graph,
# besides reading ten years of month files (120) and the settings file.
# Prints the times and the targets and exits non-zero when one is missed:
#   every operation   at most 16 ms (one frame) at 620 rows,
#                     at most 150 ms at 100,000 rows.
#
#   bash scripts/bench.sh [options of the benchmark program]
#
# e.g. --benchmark_filter=Plan, --pinora_sizes=620,100000,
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
