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

PINORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

say() { printf '\n== %s\n' "$*"; }

need_packages() {
    local missing=() p
    for p in "$@"; do
        [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" == "install ok installed" ]] || missing+=("$p")
    done
    ((${#missing[@]} == 0)) && return 0
    say "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [[ "$(id -u)" -ne 0 ]]; then
        command -v sudo >/dev/null 2>&1 || {
            echo "Missing packages and no sudo: install ${missing[*]} as root and run this again." >&2
            return 1
        }
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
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
