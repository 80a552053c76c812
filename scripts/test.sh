#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up command 2: installs what is missing, builds the program and its
# tests in build-test/ and runs every test headless (Qt's offscreen
# platform).  Exits non-zero when anything fails.
#
# Extra arguments go to ctest, e.g.  scripts/test.sh -R test_period
# A different build folder and extra CMake options can be given with
# PINORA_TEST_BUILD=dir and PINORA_CMAKE_ARGS="-D...".

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

BUILD="${PINORA_TEST_BUILD:-$PINORA_ROOT/build-test}"
read -r -a extra <<<"${PINORA_CMAKE_ARGS:-}"

ensure_packages
build_tree "$BUILD" -DPINORA_TESTS=ON -DPINORA_SYSTEM_LAYOUT=OFF "${extra[@]}"

say "Running the tests in $BUILD"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure --no-tests=error --parallel "$(build_jobs)" "$@"
say "All tests passed."
