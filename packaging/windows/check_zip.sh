#!/bin/sh
# Builds the Windows zip with cpack and checks it: exactly Tarvelin.exe and the Czech read-me,
# the read-me in UTF-8 with a byte order mark and CR LF line ends, the program file stripped,
# for the build's processor and importing system DLLs only. With "run", the program file from
# the zip then starts under Wine on a virtual X display in a game folder, and Enter on its
# first server button writes login.cfg and ends it with exit code 0.
#   check_zip.sh BUILD-FOLDER SOURCE-FOLDER ZIP-NAME OBJDUMP FORMAT [run]
set -eu

build=$1
source=$2
zip_name=$3
objdump=$4
format=$5
run=${6:-}
name="windows zip"
work=$(mktemp -d)
. "$source/scripts/x_session.sh"
finish() {
    if [ -n "$run" ]; then
        wineserver -k 2>/dev/null || true
        stop_x_session
    fi
    rm -rf "$work"
}
trap finish EXIT

(cd "$build" && cpack -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
zip=$work/package/$zip_name
[ -f "$zip" ] || fail "no $zip_name, only: $(ls "$work/package")"
entries=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$entries" = "CTIMNE.txt Tarvelin.exe " ] || fail "the zip holds $entries"

game=$work/game
mkdir "$game"
unzip -q "$zip" -d "$game"
readme=$game/CTIMNE.txt
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the read-me has no UTF-8 byte order mark"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "the read-me is not UTF-8"
tr -d '\r' <"$readme" | sed 's/$/\r/' | cmp -s - "$readme" || fail "the read-me's lines do not all end in CR LF"
grep -q login.cfg "$readme" && grep -q login.ini "$readme" || fail "the read-me does not name login.cfg and login.ini"
# What a player trips over otherwise: the English error texts, the second report of the missing
# file at the first start, the encoding of a login.ini edited by hand, and the file that keeps a
# save whose old file is already gone.
for words in '„File not found.“' '„File access denied.“' 'ohlásí ještě jednou' 'ANSI (Windows-1250)' \
    login.ini.tarvelin-kept; do
    grep -qF "$words" "$readme" || fail "the read-me does not say \"$words\""
done

exe=$game/Tarvelin.exe
"$objdump" -f "$exe" | grep -q "file format $format\$" || fail "Tarvelin.exe is not $format"
! "$objdump" -h "$exe" | grep -q '\.debug_' || fail "Tarvelin.exe keeps its debug information"
sh "$source/packaging/windows/system_dlls.sh" "$objdump" "$exe" >"$work/dlls" || { cat "$work/dlls"; fail "Tarvelin.exe needs more than Windows"; }

if [ -n "$run" ]; then
    printf 'Praha\r\nBrno\r\nOstrava\r\nPlzen\r\nOlomouc\r\nLiberec\r\n10.0.0.1\r\n10.0.0.2\r\n10.0.0.3\r\n10.0.0.4\r\n10.0.0.5\r\n10.0.0.6\r\n2591\r\n2592\r\n2593\r\n2594\r\n2595\r\n2596\r\n' \
        >"$game/login.ini"
    start_x_session
    start_wine
    (cd "$game" && wine ./Tarvelin.exe >/dev/null 2>&1 </dev/null; echo $? >"$work/rc") &

    # The main window, not the one-pixel window that carries the taskbar button, once active.
    shown=
    for _ in $(seq 300); do
        active=$(xdotool getactivewindow 2>/dev/null) || active=
        if [ -n "$active" ] && [ "$(xdotool getwindowname "$active")" = Tarvelin ]; then
            size=$(xdotool getwindowgeometry "$active" | sed -n 's/.*Geometry: //p')
            [ "${size%x*}" -gt 1 ] && { shown=1; break; }
        fi
        sleep 0.1
    done
    [ -n "$shown" ] || fail "Tarvelin.exe from the zip shows no main window"
    sleep 0.3
    xdotool key Return
    for _ in $(seq 150); do [ -s "$work/rc" ] && break; sleep 0.1; done
    [ "$(cat "$work/rc" 2>/dev/null)" = 0 ] || fail "Tarvelin.exe from the zip ended with $(cat "$work/rc" 2>/dev/null || echo nothing)"
    printf ';Nastaveni pro server:Praha\r\nLoginServer=10.0.0.1,2591\r\n' >"$work/expected"
    cmp -s "$work/expected" "$game/login.cfg" || fail "Tarvelin.exe from the zip wrote no proper login.cfg"
fi
echo "$name: $zip_name passed"
