#!/bin/sh
# Builds the Debian package, has lintian judge it, installs it with dpkg into a temporary root,
# checks what it put where and what it depends on, renders its manual pages, and starts the
# installed program on a real X server: directly, and as a file manager does when the user opens
# a game folder's login.ini.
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

# Debian's own judgement of the package: no error and no warning. (lintian says on its error
# output that it runs as root.)
lintian --info --fail-on error,warning "$package" >"$work/lintian.log" 2>/dev/null ||
    { cat "$work/lintian.log"; fail "lintian finds fault with the package"; }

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

# The command is lower case; the program file that it leads to keeps the name that gives the
# application title "Tarvelin".
[ "$(readlink -f "$root/usr/bin/tarvelin")" = "$root/usr/libexec/tarvelin/Tarvelin" ] ||
    fail "/usr/bin/tarvelin does not lead to /usr/libexec/tarvelin/Tarvelin"
[ -x "$root/usr/libexec/tarvelin/Tarvelin" ] || fail "no /usr/libexec/tarvelin/Tarvelin"
[ ! -e "$root/usr/bin/Tarvelin" ] || fail "/usr/bin/Tarvelin is still there"

# Both commands have a manual page in English and in Czech, each rendered without a warning from
# groff (the English one on a terminal without Czech letters too), and a Czech locale shows the
# Czech one.
man=$root/usr/share/man
for page in tarvelin tarvelin-open; do
    for file in "$man/man1/$page.1.gz" "$man/cs/man1/$page.1.gz"; do
        devices=utf8
        [ "$file" = "$man/man1/$page.1.gz" ] && devices="utf8 ascii"
        for device in $devices; do
            warnings=$(zcat "$file" | groff -ww -z -k -man -T$device 2>&1) ||
                fail "groff cannot render $file"
            [ -z "$warnings" ] || fail "$file on $device: $warnings"
        done
    done
done
mkdir "$work/locale"
localedef -i cs_CZ -f UTF-8 "$work/locale/cs_CZ.UTF-8" 2>/dev/null ||
    fail "no Czech locale to run man in (Debian's locales package)"
for lang in cs_CZ.UTF-8 C.UTF-8; do
    found=$(LOCPATH=$work/locale LANG=$lang LC_ALL= LANGUAGE= MANPATH=$man man -w tarvelin)
    expected=$man/man1/tarvelin.1.gz
    [ $lang = cs_CZ.UTF-8 ] && expected=$man/cs/man1/tarvelin.1.gz
    [ "$found" = "$expected" ] || fail "man tarvelin in $lang shows $found"
done

# The documents of the package: Debian's copyright file, and the Czech read-me for players in
# UTF-8 with Linux's line ends, as the files of /usr/share/doc are.
doc=$root/usr/share/doc/tarvelin
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable format"
readme=$doc/CTIMNE.txt
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "the Czech read-me is not UTF-8"
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" != efbbbf ] || fail "the Czech read-me has a byte order mark"
! grep -q "$(printf '\r')" "$readme" || fail "the Czech read-me has CR line ends"
for words in login.ini login.cfg tarvelin-open '„File not found.“' 'Windows-1250'; do
    grep -qF "$words" "$readme" || fail "the Czech read-me does not say \"$words\""
done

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

sh "$source/tests/e2e/xvfb_smoke.sh" "$root/usr/bin/tarvelin"

# The command in a folder without login.ini: the error box has the application title, which the
# program file gives, not the command's lower-case name. (xdotool matches titles in any case.)
start_x_session
mkdir "$work/no list"
(cd "$work/no list" && "$root/usr/bin/tarvelin"; echo $? >"$work/rc") &
box=
for _ in $(seq 100); do
    for id in $(shown Tarvelin); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG && box=$id
    done
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no error box from /usr/bin/tarvelin"
title=$(xdotool getwindowname "$box")
[ "$title" = Tarvelin ] || fail "the error box is titled \"$title\", not \"Tarvelin\""
xdotool windowactivate --sync "$box" key Return
main=$(wait_shown Tarvelin)
xdotool windowactivate --sync "$main" key alt+k
for _ in $(seq 50); do [ -f "$work/rc" ] && break; sleep 0.1; done
[ "$(cat "$work/rc" 2>/dev/null)" = 0 ] || fail "exit code after Konec: $(cat "$work/rc" 2>/dev/null)"
rm "$work/rc"

# Opening the login.ini: the entry's command as a desktop expands it, started from elsewhere.
# Enter presses the first server button, which writes login.cfg beside the login.ini and ends the program.
set -f
set --
for word in $(sed -n 's/^Exec=//p' "$entry"); do
    [ "$word" = %f ] && word="$work/game folder/login.ini"
    set -- "$@" "$word"
done
set +f
(cd "$work/home" && PATH="$root/usr/bin:$PATH" "$@"; echo $? >"$work/rc") &
window=$(wait_shown Tarvelin)
xdotool windowactivate --sync "$window" key Return
for _ in $(seq 50); do [ -f "$work/rc" ] && break; sleep 0.1; done
[ "$(cat "$work/rc" 2>/dev/null)" = 0 ] || fail "exit code after opening login.ini: $(cat "$work/rc" 2>/dev/null)"
printf ';Nastaveni pro server:Praha\r\nLoginServer=10.0.0.1,2591\r\n' >"$work/expected"
cmp "$work/expected" "$work/game folder/login.cfg" || fail "login.cfg is not in the game folder"
[ ! -e "$work/home/login.cfg" ] || fail "login.cfg written where the desktop started the command"
echo "install: passed"
