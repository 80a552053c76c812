#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test program under QT_QPA_PLATFORM=xcb on an Xvfb display of its
# own (the display number chosen by Xvfb itself, the display tried before
# the program starts: tests/support/xvfb.sh).  Exit 77 (skipped) when Xvfb
# is missing.
set -u
prog="$1"
shift
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
xvfb_log="$(mktemp)"
trap 'xvfb_stop; rm -f "$xvfb_log"' EXIT
if ! xvfb_start 1280x1024x24 "$xvfb_log"; then
  cat "$xvfb_log" >&2
  echo "no virtual X display could be started" >&2
  exit 1
fi
export DISPLAY="$xvfb_display" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_IM_MODULE
# A display of its own and no desktop session bus: no input method or screen
# reader of the user's session takes part, and without a bus address libdbus
# would try to launch one (and keep what it allocated for that).
export DBUS_SESSION_BUS_ADDRESS="disabled:"
"$prog" "$@"
