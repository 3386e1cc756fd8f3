#!/bin/sh
# Builds the Debian package, installs it with dpkg into a temporary root, checks what it put
# where, and starts the installed program on a real X server.
#   install_package.sh BUILD-FOLDER SOURCE-FOLDER
set -eu

build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "install: $*" >&2; exit 1; }

(cd "$build" && cpack -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
package=$(ls "$work"/package/tarvelin_*.deb)
dpkg-deb --field "$package" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt Widgets"

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-script-chrootless -i "$package" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }

[ -x "$root/usr/bin/Tarvelin" ] || fail "no /usr/bin/Tarvelin"
[ -f "$root/usr/share/icons/hicolor/32x32/apps/tarvelin.png" ] || fail "no icon"
desktop-file-validate "$root/usr/share/applications/tarvelin.desktop" || fail "the menu entry is not valid"
grep -q '^Name\[cs\]\|^GenericName\[cs\]=' "$root/usr/share/applications/tarvelin.desktop" || fail "no Czech name"

sh "$source/tests/e2e/xvfb_smoke.sh" "$root/usr/bin/Tarvelin"
echo "install: passed"
