# SPDX-License-Identifier: GPL-3.0-or-later
# A virtual X display of the test's own and what is shown on it (sourced
# after common.sh).

command -v Xvfb >/dev/null || fail "Xvfb is not installed (package xvfb)"
command -v xwininfo >/dev/null || fail "xwininfo is not installed (package x11-utils)"

# A display of our own; Xvfb picks a free number, and the display is tried
# before it is used (tests/support/xvfb.sh).
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
xvfb_start 1280x800x24 "$work/xvfb.log" || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
extra_cleanup+=("$xvfb_pid")
export DISPLAY="$xvfb_display"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# The titles of the top-level windows that are shown, one a line, sorted.
shown_windows() {
    local id
    xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) ".*/\1/p' | while read -r id; do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            xwininfo -id "$id" | sed -n 's/^xwininfo: Window id: 0x[0-9a-f]* "\(.*\)"$/\1/p'
        fi
    done | LC_ALL=C sort
}

# wait_windows WHAT PID LOG TITLE...: waits (at most 20 s) until exactly
# these windows are shown, then half a second more to see that it stays so.
# Fails at once, with its output, when the program PID has ended.
wait_windows() {
    local what="$1" p="$2" log="$3" want got
    shift 3
    want="$(printf '%s\n' "$@" | LC_ALL=C sort)"
    for _ in $(seq 200); do
        alive "$p" "$log" "$what"
        got="$(shown_windows)"
        if [[ "$got" == "$want" ]]; then
            sleep 0.5
            got="$(shown_windows)"
            [[ "$got" == "$want" ]] && return 0
        fi
        sleep 0.1
    done
    echo "--- all top-level windows on $DISPLAY:" >&2
    xwininfo -root -children >&2 || true
    echo "--- output of the program:" >&2
    cat "$log" >&2
    fail "$what: the windows shown are
${got:-(none)}
but should be
$want"
}

