# Shared by scripts/bench.sh, scripts/startup-bench.sh and .ci/bench-smoke.sh
# (sourced, not run).
#
#   need_packages PKG...   installs those of the Debian packages that are
#                          missing (only those; sudo when not root)
#   bench_build DIR TARGET...
#                          configures DIR for the benchmarks (RelWithDebInfo,
#                          as the program is delivered; tests off) once and
#                          builds the targets

set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

need_packages() {
    install_missing "$@"
}

bench_build() {
    local dir="$1"
    shift
    local gen=()
    if [[ ! -f "$dir/CMakeCache.txt" ]]; then
        command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
    fi
    say "Building $* in $dir"
    cmake -S "$PINORA_ROOT" -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPINORA_TESTS=OFF \
        -DPINORA_SANITIZE=OFF -DPINORA_BENCH=ON >/dev/null
    cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-2}" --target "$@"
}
