#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the packager's layout (PINORA_SYSTEM_LAYOUT) in its own folder,
# installs it with DESTDIR and checks what lands there: the program, the help
# file, the desktop entry and the AppStream metainfo (both validated) and
# the icon theme's PNGs.
#
#   bash dist/check-system-install.sh [BUILD_DIR]    (default build-system/)

source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

BUILD="${1:-$PINORA_ROOT/build-system}"
install_missing desktop-file-utils appstream
build_tree "$BUILD" -DPINORA_SYSTEM_LAYOUT=ON -DPINORA_TESTS=OFF

dest="$(mktemp -d "${TMPDIR:-/tmp}/pinora-destdir.XXXXXX")"
trap 'rm -rf "$dest"' EXIT
say "Installing into DESTDIR=$dest with the prefix /usr"
DESTDIR="$dest" cmake --install "$BUILD" --prefix /usr >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
root="$dest/usr"
[[ -x "$root/bin/pinora" ]] || fail "no bin/pinora"
if [[ -f "$PINORA_ROOT/Help.dat" ]]; then
    cmp -s "$PINORA_ROOT/Help.dat" "$root/share/pinora/Help.dat" || fail "share/pinora/Help.dat missing or changed"
fi
for size in 16 22 24 32 48 64 128 256; do
    png="$root/share/icons/hicolor/${size}x${size}/apps/pinora.png"
    [[ -f "$png" ]] || fail "no icon $png"
    [[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] || fail "$png is not a PNG"
done
desktop="$root/share/applications/jp.example.pinora.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=pinora %f' "$desktop" || fail "the desktop entry does not start pinora with %f"
grep -qx 'StartupWMClass=pinora' "$desktop" || fail "the desktop entry's StartupWMClass is not the program's X class pinora"
appstreamcli validate --no-net "$root/share/metainfo/jp.example.pinora.metainfo.xml" || fail "appstreamcli validate"
"$root/bin/pinora" --version | grep -q '0\.9\.4' || fail "the installed program does not answer --version"
say "The packager's install is complete and valid."
