# SPDX-License-Identifier: GPL-3.0-or-later
# A virtual X display of a test's own (sourced by tests/xcb/on_xvfb.sh and
# tests/smoke/xdisplay.sh).
#
# Xvfb -displayfd picks a free display number itself.  Two things made the
# tests that share the machine fail now and then with "could not connect to
# display":
# - An X server resets itself whenever its last client leaves, and a client
#   that connects during the reset is turned away: the program starting
#   while a test's xwininfo or xdotool has just ended (a dozen clients
#   connecting at once to a plain Xvfb lose about one connection in seventy;
#   with -noreset none).  The server here never resets.
# - When many servers start and end at once, a server that is ending can
#   take the socket of one just started on the same number away.  So a
#   display is used only once a client has reached it twice, and a server
#   that cannot be reached is ended and another one started.

# xvfb_start SCREEN LOG: starts Xvfb -screen 0 SCREEN -noreset, its output appended to
# LOG; sets xvfb_pid and xvfb_display (":N").  False when five servers in a
# row could not be reached.
xvfb_start() {
    local screen="$1" log="$2" fdfile try display
    fdfile="$(mktemp)"
    for try in 1 2 3 4 5; do
        : >"$fdfile"
        Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fdfile" >>"$log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 200); do
            [[ -s "$fdfile" ]] && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.05
        done
        display="$(head -n1 "$fdfile")"
        if [[ -n "$display" ]] && xvfb_reached ":$display" && sleep 0.1 && xvfb_reached ":$display"; then
            rm -f "$fdfile"
            xvfb_display=":$display"
            return 0
        fi
        echo "xvfb.sh: the server on :${display:-?} (try $try) could not be reached" >>"$log"
        xvfb_stop
        sleep "0.$((RANDOM % 5 + 1))"
    done
    rm -f "$fdfile"
    return 1
}

# xvfb_reached DISPLAY: a client connects to the display of the server
# xvfb_pid (tried for at most two seconds, while the server runs).
xvfb_reached() {
    local probe
    if command -v xdpyinfo >/dev/null; then
        probe=(xdpyinfo -display "$1")
    elif command -v xwininfo >/dev/null; then
        probe=(xwininfo -root -display "$1")
    else
        return 0 # nothing to try it with (x11-utils is missing)
    fi
    for _ in $(seq 40); do
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        "${probe[@]}" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

# xvfb_stop: ends the server (SIGTERM, so that it removes its socket and lock).
xvfb_stop() {
    [[ -n "${xvfb_pid:-}" ]] || return 0
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}
