# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/bench.sh, scripts/startup-bench.sh and .ci/bench-smoke.sh
# (sourced, not run).
#
#   (install_missing PKG... comes from scripts/lib.sh)
#   bench_build DIR TARGET...
#                          configures DIR for the benchmarks (RelWithDebInfo,
#                          as the program is delivered; tests off) once and
#                          builds the targets

set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

bench_build() {
    local dir="$1"
    shift
    configure_tree "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPINORA_TESTS=OFF -DPINORA_SANITIZE=OFF \
        -DPINORA_BENCH=ON >/dev/null
    say "Building $* in $dir"
    cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-2}" --target "$@"
}
