#!/bin/sh
# Builds the Debian package, installs it with dpkg into a temporary root, checks what it put
# where and what it depends on, and starts the installed program on a real X server: directly,
# and as a file manager does when the user opens a game folder's login.ini.
#   install_package.sh BUILD-FOLDER SOURCE-FOLDER
set -eu

build=$1
source=$2
work=$(mktemp -d)
name=install
. "$source/scripts/x_session.sh"
. "$source/tests/e2e/scenario_steps.sh"
trap 'stop_x_session; rm -rf "$work"' EXIT

(cd "$build" && cpack -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
package=$(ls "$work"/package/tarvelin_*.deb)

# What the package depends on: Qt, and the packages of the font and of the translation the
# program asks for.
depends=$(dpkg-deb --field "$package" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')
needs() { echo "$depends" | grep -qx "$1" || fail "the package does not depend on $1 ($2)"; }
owner() { dpkg -S "$1" | cut -d: -f1; }
needs libqt6widgets6 "Qt Widgets"
font=$(fc-match -f '%{family[0]}\t%{file}' 'Liberation Sans')
[ "${font%%	*}" = "Liberation Sans" ] || fail "fontconfig has no Liberation Sans: $font"
needs "$(owner "${font#*	}")" "Liberation Sans"
translations=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)
needs "$(owner "$translations/qtbase_cs.qm")" "Qt's Czech texts"

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-script-chrootless -i "$package" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }

[ -x "$root/usr/bin/Tarvelin" ] || fail "no /usr/bin/Tarvelin"
[ -f "$root/usr/share/icons/hicolor/32x32/apps/tarvelin.png" ] || fail "no icon"
entry=$root/usr/share/applications/tarvelin.desktop
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
grep -q '^Name\[cs\]\|^GenericName\[cs\]=' "$entry" || fail "no Czech name"

# A file named login.ini has Tarvelin's MIME type, and Tarvelin's entry opens it. The system's
# own types are in the database too, so that a wider glob (*.ini) could win if ours lost.
share=$root/usr/share
cp -r /usr/share/mime/packages/. "$share/mime/packages/"
update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
update-desktop-database "$share/applications" || fail "update-desktop-database failed"
mkdir -p "$work/game folder" "$work/home"
printf "$SERVERS" >"$work/game folder/login.ini"
type=$(XDG_DATA_HOME=$work/home XDG_DATA_DIRS=$share gio info -a standard::content-type \
    "$work/game folder/login.ini" | sed -n 's/^ *standard::content-type: //p')
[ "$type" = application/x-tarvelin-server-list ] || fail "login.ini has the MIME type $type"
grep -qx "$type=tarvelin.desktop;" "$share/applications/mimeinfo.cache" ||
    fail "the desktop entry does not open $type"

sh "$source/tests/e2e/xvfb_smoke.sh" "$root/usr/bin/Tarvelin"

# Opening the login.ini: the entry's command as a desktop expands it, started from elsewhere.
# Enter presses the first server button, which writes login.cfg beside the login.ini and ends the program.
set -f
set --
for word in $(sed -n 's/^Exec=//p' "$entry"); do
    [ "$word" = %f ] && word="$work/game folder/login.ini"
    set -- "$@" "$word"
done
set +f
start_x_session
(cd "$work/home" && PATH="$root/usr/bin:$PATH" "$@"; echo $? >"$work/rc") &
window=$(wait_shown Tarvelin)
xdotool windowactivate --sync "$window" key Return
for _ in $(seq 50); do [ -f "$work/rc" ] && break; sleep 0.1; done
[ "$(cat "$work/rc" 2>/dev/null)" = 0 ] || fail "exit code after opening login.ini: $(cat "$work/rc" 2>/dev/null)"
printf ';Nastaveni pro server:Praha\r\nLoginServer=10.0.0.1,2591\r\n' >"$work/expected"
cmp "$work/expected" "$work/game folder/login.cfg" || fail "login.cfg is not in the game folder"
[ ! -e "$work/home/login.cfg" ] || fail "login.cfg written where the desktop started the command"
echo "install: passed"
