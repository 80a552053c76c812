#!/usr/bin/env bash
# Runs one test program under QT_QPA_PLATFORM=xcb on an Xvfb display of its
# own (the display number chosen by Xvfb itself).  Exit 77 (skipped) when
# Xvfb is missing.
set -u
prog="$1"
shift
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi
fdfile="$(mktemp)"
exec 3>"$fdfile"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$fdfile"' EXIT
for _ in $(seq 1 100); do
  [ -s "$fdfile" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start: skipped"; exit 77; }
  sleep 0.05
done
display="$(head -n1 "$fdfile")"
[ -n "$display" ] || { echo "Xvfb gave no display: skipped"; exit 77; }
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_IM_MODULE
# A display of its own and no desktop session bus: no input method or screen
# reader of the user's session takes part, and without a bus address libdbus
# would try to launch one (and keep what it allocated for that).
export DBUS_SESSION_BUS_ADDRESS="disabled:"
"$prog" "$@"
