#!/bin/sh
# Texts that another program sets into Tarvelin.exe's fields with WM_SETTEXT, as a screen reader or
# UI Automation's ValuePattern.SetValue does, under Wine on a virtual X display with openbox: they
# are the user's edits, saved by "Uložit" and written by the quick start as the fields' rules leave
# them (one line of Windows-1250 text, without 0x1A, within the quick start's limits of 100 and 10).
#
# Usage: outside_text_scenarios.sh TARVELIN.EXE SET_FIELD_TEXT.EXE FOREGROUND_WINDOW.EXE
#   Wine runs in $WINEPREFIX (a scratch prefix when it is not set); FOREGROUND_WINDOW.EXE tells
#   Wine's foreground window, the one that takes the keys.
set -eu

program=$(readlink -f "$1")
set_field_text=$(readlink -f "$2")
foreground=$(readlink -f "$3")
name="outside text scenarios"
work=$(mktemp -d)
. "$(dirname "$0")/../../scripts/x_session.sh"
. "$(dirname "$0")/../e2e/scenario_steps.sh"

trap end_wine_session EXIT
start_x_session
start_wine

# Starts the program in the folder $1 with the server list; its exit code goes to $1.rc.
start() {
    mkdir -p "$1"
    printf "$SERVERS" >"$1/login.ini"
    cp "$program" "$1/Tarvelin.exe"
    (cd "$1" && wine Tarvelin.exe >/dev/null 2>&1 </dev/null; echo $? >"$1.rc") &
}

# Sets the field of the active window that shows $1 to $2 from another process.
set_field() {
    wine "$set_field_text" "$1" "$2" >/dev/null 2>&1 </dev/null ||
        fail "$scenario: no field showing \"$1\" took the text"
}

scenario="names set by another program are saved as one line of Windows-1250"
start "$work/1"
active_window Tarvelin >/dev/null
key alt+n
active_window 'Nastavení serverů' >/dev/null
set_field Praha 'Ω Plzeň😀\x1a\r\nLoginServer=6.6.6.6'
set_field 10.0.0.2 '10.9.9.9'
set_field 2593 'Ω😀'
# The focus is on the first field: Enter presses Uložit.
key Return
active_window Tarvelin >/dev/null
holds "$work/1/login.ini" "$(printf '%s' "$SERVERS" | sed 's/^Praha/ Plze\\362/; s/10\.0\.0\.2/10.9.9.9/')"
key alt+k
ends_with "$work/1" 0

scenario="the quick start writes an address and a port set by another program within 100 and 10"
start "$work/2"
active_window Tarvelin >/dev/null
set_field 127.0.0.1 "Ω$(printf '1%.0s' $(seq 120))"
set_field 2593 '2600Ω123456789'
# OK, after the six server buttons.
key Tab Tab Tab Tab Tab Tab Return
ends_with "$work/2" 0
holds "$work/2/login.cfg" ";Zad\341no quick startem z Tarvelin\r\nLoginServer=$(printf '1%.0s' $(seq 100)),2600123456\r\n"

echo "$name: passed"
