# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run.sh, scripts/test.sh and .ci/fuzz.sh (sourced,
# not run).
#
#   ensure_packages   installs the Debian packages the build and the tests
#                     need, but only those that are missing (sudo only when
#                     not root, and only when something is missing)
#   install_missing PACKAGE...
#                     installs those of the given packages that are missing
#   configure_tree DIR [cmake options...]
#                     configures DIR (once; an existing build keeps its
#                     generator)
#   configure_source SRC DIR [cmake options...]
#                     the same for the CMake project in SRC (e.g. fuzz/)
#   build_tree DIR [cmake options...]
#                     configures DIR (once; an existing build keeps its
#                     generator) and builds it

set -euo pipefail

PINORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What a fresh Debian 12 needs to build and test the program.
#   qt6-base-dev pulls in the OpenGL/EGL/Vulkan headers that Qt6Gui's CMake
#   package looks for; libgl-dev is named as well so that it is obvious.
#   qt6-translations-l10n holds Qt's own Japanese texts (dialog buttons).
#   xvfb, xauth and x11-utils (xwininfo) are for running the program on a
#   virtual display in the smoke test; xdotool types into it.
#   poppler-utils (pdftotext, pdffonts) reads the printed reports back.
PINORA_PACKAGES=(
    cmake
    ninja-build
    g++
    qt6-base-dev
    qt6-base-dev-tools
    qt6-translations-l10n
    libgl-dev
    libicu-dev
    fonts-ipafont-mincho
    fonts-ipafont-gothic
    xvfb
    xauth
    x11-utils
    xdotool
    poppler-utils
)

say() { printf '\n== %s\n' "$*"; }

# Installs those of the given Debian packages that are missing (sudo only
# when not root, and only when something is missing).
install_missing() {
    local missing=() p status
    for p in "$@"; do
        status="$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)"
        [[ "$status" == "install ok installed" ]] || missing+=("$p")
    done
    if ((${#missing[@]} == 0)); then
        say "All needed packages are installed."
        return 0
    fi
    say "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [[ "$(id -u)" -ne 0 ]]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These packages are missing and sudo is not available:" >&2
            echo "  ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

ensure_packages() {
    install_missing "${PINORA_PACKAGES[@]}"
}

# Number of parallel build jobs: CMAKE_BUILD_PARALLEL_LEVEL if set, else all cores.
build_jobs() {
    echo "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
}

# Configures DIR once (an existing build keeps its generator).
configure_tree() {
    configure_source "$PINORA_ROOT" "$@"
}

# Configures DIR from the CMake project in SRC (the program, or a project
# of its own such as fuzz/), once: an existing build keeps its generator.
configure_source() {
    local src="$1" dir="$2"
    shift 2
    local gen=()
    if [[ ! -f "$dir/CMakeCache.txt" ]]; then
        if command -v ninja >/dev/null 2>&1; then
            gen=(-G Ninja)
        else
            gen=(-G "Unix Makefiles")
        fi
    fi
    say "Configuring $dir"
    cmake -S "$src" -B "$dir" "${gen[@]}" "$@"
}

build_tree() {
    local dir="$1"
    configure_tree "$@"
    say "Building $dir"
    cmake --build "$dir" --parallel "$(build_jobs)"
}
