#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up command 1: installs what is missing, builds the program, lays out
# the program folder program/ at the top of the repository and starts
# ピノラ from there.  Arguments are handed to the program (a month file path).
#
# The program folder keeps the user's Pinora.ini and data/ month files; this
# script only copies pinora and Help.dat into it and never removes anything.

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

BUILD="$PINORA_ROOT/build"
PROGRAM="$PINORA_ROOT/program"

ensure_packages
build_tree "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPINORA_TESTS=OFF -DPINORA_SANITIZE=OFF

say "Laying out the program folder $PROGRAM"
cmake --install "$BUILD" --prefix "$PROGRAM"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo >&2
    echo "The program is ready in $PROGRAM, but there is no display to show it on" >&2
    echo "(neither DISPLAY nor WAYLAND_DISPLAY is set).  Start it from a desktop session:" >&2
    echo "  $PROGRAM/pinora" >&2
    exit 1
fi

say "Starting $PROGRAM/pinora"
exec "$PROGRAM/pinora" "$@"
