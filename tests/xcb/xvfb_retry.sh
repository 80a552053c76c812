#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The virtual displays of the tests (tests/support/xvfb.sh):
# 1. on_xvfb.sh against a server that is announced but cannot be reached
#    (as one whose socket a server ending on the same number took away):
#    the program still runs, on the next server, which answers.
# 2. A dozen clients connecting and leaving at once all get in: the server
#    does not reset when its last client leaves, which turns away a client
#    that connects at that moment.
# Exit 77 (skipped) without Xvfb or xdpyinfo.
set -eu
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
command -v xdpyinfo >/dev/null || { echo "xdpyinfo is not installed: skipped"; exit 77; }
shim="$(mktemp -d)"
trap 'rm -rf "$shim"' EXIT
real="$(command -v Xvfb)"
# The first "Xvfb" names display 65000, where nothing listens, and waits.
cat >"$shim/Xvfb" <<EOS
#!/usr/bin/env bash
if [[ ! -e "$shim/started" ]]; then
    : >"$shim/started"
    echo 65000 >&3
    exec sleep 60
fi
exec "$real" "\$@"
EOS
chmod +x "$shim/Xvfb"
if ! PATH="$shim:$PATH" bash "$here/on_xvfb.sh" xdpyinfo >"$shim/out" 2>&1; then
    cat "$shim/out" >&2
    echo "FAIL: the program did not run on a display that answers" >&2
    exit 1
fi
grep -q '^name of display: *:[0-9]' "$shim/out" || { cat "$shim/out" >&2; echo "FAIL: no display" >&2; exit 1; }
grep -q ':65000' "$shim/out" && { echo "FAIL: the unreachable display was used" >&2; exit 1; }

source "$here/../support/xvfb.sh"
trap 'xvfb_stop; rm -rf "$shim"' EXIT
xvfb_start 640x480x24 "$shim/xvfb.log" || { cat "$shim/xvfb.log" >&2; echo "FAIL: no display" >&2; exit 1; }
for c in $(seq 12); do
    (
        for _ in $(seq 100); do
            xdpyinfo -display "$xvfb_display" >/dev/null 2>&1 || echo "turned away" >>"$shim/refused"
        done
    ) &
done
for p in $(jobs -p); do
    [[ "$p" == "$xvfb_pid" ]] || wait "$p"
done
if [[ -s "$shim/refused" ]]; then
    echo "FAIL: $(wc -l <"$shim/refused") of 1200 connections were turned away" >&2
    exit 1
fi
echo PASS
