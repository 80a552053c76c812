#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmark of taking a statement in, at a heavy household's size (a month
# of 620 rows, forty classes, 2,000 remarks), on a private virtual X display:
#   shown    a 2,000-row card statement from its file to the import window
#            painted                                   target: 100 ms
#   import   500 rows taken in as one change, the day list built again
#                                                      target: 16 ms
# Medians of 21 interleaved runs (PINORA_IMPORT_RUNS); exits non-zero when
# a target is missed.
#
#   bash scripts/import-bench.sh
source "$(dirname "${BASH_SOURCE[0]}")/../bench/tools.sh"

build="${PINORA_BENCH_BUILD:-$PINORA_ROOT/build-bench}"
install_missing cmake ninja-build g++ qt6-base-dev libicu-dev libbenchmark-dev xvfb fonts-ipafont-mincho
bench_build "$build" pinora_bench_import

source "$PINORA_ROOT/tests/support/xvfb.sh"
log="$(mktemp)"
trap 'xvfb_stop; rm -f "$log"' EXIT
xvfb_start 1280x1024x24 "$log" || { cat "$log" >&2; exit 1; }
say "Taking statements in (display $xvfb_display)"
DISPLAY="$xvfb_display" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS="disabled:" \
    "$build/bench/pinora_bench_import" "$@"
