#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, as a packager builds it: dpkg-buildpackage on a clean
# copy of the committed tree, lintian (errors and warnings fail; overrides
# only with a written reason, in debian/*.lintian-overrides), then the .deb
# installed into this machine, the installed /usr/bin/pinora run as an
# ordinary user on a small book in ~/.local/share/pinora, and the package
# purged again so that later steps see the machine as before.  A pinora that
# was installed before the script ran is not purged: it is the machine's
# own, and the script says that the package it built is left in its place.
#
#   bash .ci/package.sh          (as root, or with sudo)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

install_missing dpkg-dev debhelper lintian fakeroot devscripts

sudo=()
[[ "$(id -u)" -eq 0 ]] || sudo=(sudo)

work="$(mktemp -d "${TMPDIR:-/tmp}/pinora-package.XXXXXX")"
installed=0 # set once this script has installed the package it built
before="$(dpkg-query -W -f='${Status} ${Version}' pinora 2>/dev/null || true)"
was_installed=0
[[ "$before" == "install ok installed "* ]] && was_installed=1
cleanup() {
    if ((installed)); then
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y pinora >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
[[ -n "${PINORA_KEEP_PACKAGE:-}" ]] && trap - EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version="$(dpkg-parsechangelog -l "$PINORA_ROOT/debian/changelog" -S Version)"
src="$work/pinora-${version%-*}"
mkdir -p "$src"
git -C "$PINORA_ROOT" archive HEAD | tar -x -C "$src"

say "Checking the build dependencies of debian/control"
(cd "$src" && dpkg-checkbuilddeps) || fail "build dependencies missing"

say "Building the package (dpkg-buildpackage -us -uc -b)"
(cd "$src" && DEB_BUILD_OPTIONS="parallel=$(build_jobs) ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 \
    || { tail -n 80 "$work/build.log" >&2; fail "dpkg-buildpackage failed (log above)"; }
grep -E '^(100% tests passed|[0-9]+% tests passed)' "$work/build.log" || true

changes=("$work"/pinora_*.changes)
debs=("$work"/pinora_*.deb)
[[ -f "${changes[0]}" && -f "${debs[0]}" ]] || fail "no .changes or .deb"

say "lintian --fail-on error,warning ${changes[0]##*/}"
lintian --fail-on error,warning --info "${changes[0]}" || fail "lintian found errors or warnings"

say "Installing ${debs[0]##*/}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${debs[0]}" >"$work/apt.log" 2>&1 \
    || { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
((was_installed)) || installed=1
[[ -x /usr/bin/pinora ]] || fail "no /usr/bin/pinora"
ls /usr/share/doc/pinora/NEWS* >/dev/null 2>&1 || fail "no NEWS in /usr/share/doc/pinora"

# An ordinary user with a small book of their own.
user=nobody
home="$work/home"
mkdir -p "$home/.local/share/pinora/data"
ym="$(date +%Y%m)"
printf '[Opt]\r\nRRead=False\r\nmStart=1\r\n[iClas]\r\nNum=1\r\n1=食費\r\n[eClas]\r\nNum=1\r\n1=給与\r\n' \
    | iconv -f UTF-8 -t CP932 >"$home/.local/share/pinora/Pinora.ini"
printf '2\r\n0,"収入","給与",250000,""\r\n1,"支出","食費",-1234,"昼食, 駅前"\r\n' \
    | iconv -f UTF-8 -t CP932 >"$home/.local/share/pinora/data/$ym.dat"
chmod 755 "$work"
chown -R "$user" "$home"
as_user=(setpriv --reuid="$user" --regid=nogroup --init-groups env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8)

touch "$work/marker"
sleep 1
"${as_user[@]}" /usr/bin/pinora --version | grep -qx 'ピノラ (pinora) 0.9.4' || fail "--version"
"${as_user[@]}" /usr/bin/pinora --help | grep -q -- '--export-csv' || fail "--help"
"${as_user[@]}" /usr/bin/pinora --export-csv >"$work/out.csv" || fail "--export-csv exited non-zero"
y="${ym:0:4}" m="${ym:4:2}"
printf 'month,date,kind,class,amount,remark,row\r\n%s-%s,,収入,給与,250000,,plan\r\n%s-%s,%s-%s-01,支出,食費,-1234,"昼食, 駅前",entry\r\n' \
    "$y" "$m" "$y" "$m" "$y" "$m" >"$work/want.csv"
cmp "$work/want.csv" "$work/out.csv" || { diff "$work/want.csv" "$work/out.csv" >&2; fail "unexpected CSV"; }
written="$(find /usr -xdev -newer "$work/marker" -print 2>/dev/null | head -n 5)"
[[ -z "$written" ]] || fail "the installed program wrote under /usr: $written"
man -l /usr/share/man/man1/pinora.1.gz >/dev/null 2>&1 || fail "the manual page does not format"

if ((was_installed)); then
    say "pinora ${before##* } was installed before: the package built here is left in its place, not purged"
else
    say "Removing the package again"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y pinora >/dev/null
    installed=0
    [[ ! -e /usr/bin/pinora ]] || fail "/usr/bin/pinora is still there after the purge"
fi
say "The package builds, passes lintian, installs and runs."
