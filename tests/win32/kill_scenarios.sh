#!/bin/sh
# Tarvelin.exe killed at random moments under Wine: while "Uložit" saves a 3 MB login.ini, and
# while a server button writes login.cfg. A watcher looks the file up all the while, as the game
# client would: it must never find the file missing, and the file must always hold either its
# old content or the new one, never a part of either, nor both.
#
# Usage: kill_scenarios.sh PROGRAM FOREGROUND_WINDOW.EXE [ROUNDS]
#   FOREGROUND_WINDOW.EXE tells Wine's foreground window, the one that takes the keys.
set -eu

program=$(readlink -f "$1")
foreground=$(readlink -f "$2")
rounds=${3:-30}
name="kill scenarios"
work=$(mktemp -d)
here=$(dirname "$0")
. "$here/../../scripts/x_session.sh"
. "$here/../e2e/scenario_steps.sh"

finish() {
    touch "$work/stop"
    [ -z "${watcher:-}" ] || wait "$watcher" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    stop_x_session
    rm -rf "$work"
}
trap finish EXIT
start_x_session
start_wine

folder=$work/game
mkdir -p "$folder"

# Presses Return, which saves or writes file $1, and kills the program at a random moment: the
# first round measures how long the key takes to replace the file, and the others kill within
# twice that, so that some are killed before the file is replaced, some while, and some after.
return_and_kill() {
    if [ "$round" = 1 ]; then
        latency=$(python3 "$here/press_and_kill.py" "$pid" "$folder/$1")
    else
        python3 "$here/press_and_kill.py" "$pid" "$folder/$1" $((latency * 2))
    fi
    wait "$pid" 2>/dev/null || true
}

# Starts the program in the game folder and waits for its main window to be active; its process id
# goes to $pid.
start() {
    (cd "$folder" && exec wine "$program" >/dev/null 2>&1 </dev/null) &
    pid=$!
    active_window Tarvelin >/dev/null
}

# Starts the watcher of file $1 with the pattern $2 for the head and the file $3 for the tail.
watch() {
    rm -f "$work/stop"
    python3 "$here/watch_file.py" "$folder/$1" "$2" "$3" "$work/stop" >"$work/watch.log" &
    watcher=$!
}

# Stops the watcher; fails with its report unless it saw nothing wrong.
watched() {
    touch "$work/stop"
    wait "$watcher" || fail "$scenario: $(cat "$work/watch.log")"
    echo "$scenario: the new content took ${latency} ms to arrive; $new of $rounds rounds ended with it; $(cat "$work/watch.log")"
}

# Sets $held to the round, $held or $2, whose content file $1 holds, by the head $3 (with %02d
# for the round) and the tail file $4; fails if it holds neither.
held_round() {
    for candidate in "$held" "$2"; do
        { printf "$3" "$candidate"; cat "$4"; } | cmp -s - "$folder/$1" && {
            [ "$candidate" = "$2" ] && new=$((new + 1))
            held=$candidate
            return 0
        }
    done
    fail "$scenario: round $2: $1 holds neither round $held nor round $2: $(head -c 60 "$folder/$1" | od -c | head -n 3)"
}

scenario="killed while saving a 3 MB login.ini"
# Line 1 is the name that each round types; the rest of the file stays as it is. The address of
# server 6 makes the file big, so that a save takes long enough to be hit.
{
    printf 'Brno\r\nOstrava\r\nPlzen\r\nOlomouc\r\nLiberec\r\n'
    printf '10.0.0.1\r\n10.0.0.2\r\n10.0.0.3\r\n10.0.0.4\r\n10.0.0.5\r\n'
    head -c 3000000 /dev/zero | tr '\0' '7'
    printf '\r\n2591\r\n2592\r\n2593\r\n2594\r\n2595\r\n2596\r\n'
} >"$work/ini-tail"
ini_head='round %02d\r\n'
held=0 new=0
{ printf "$ini_head" "$held"; cat "$work/ini-tail"; } >"$folder/login.ini"
watch login.ini 'round [0-9][0-9]\r\n' "$work/ini-tail"
for round in $(seq "$rounds"); do
    start
    key alt+n
    active_window 'Nastavení serverů' >/dev/null
    # Tab into the first field selects its whole text, which the typing replaces.
    key shift+Tab Tab
    xdotool type --delay 20 "$(printf 'round %02d' "$round")"
    return_and_kill login.ini
    held_round login.ini "$round" "$ini_head" "$work/ini-tail"
done
watched

scenario="killed while writing login.cfg"
printf 'LoginServer=10.0.0.1,2591\r\n' >"$work/cfg-tail"
cfg_head=';Nastaveni pro server:round %02d\r\n'
held=0 new=0
{ printf "$cfg_head" "$held"; cat "$work/cfg-tail"; } >"$folder/login.cfg"
watch login.cfg ';Nastaveni pro server:round [0-9][0-9]\r\n' "$work/cfg-tail"
for round in $(seq "$rounds"); do
    { printf "$ini_head" "$round"; cat "$work/ini-tail"; } >"$folder/login.ini"
    start
    # The first server button has the focus: Enter writes server 1, named after the round.
    return_and_kill login.cfg
    held_round login.cfg "$round" "$cfg_head" "$work/cfg-tail"
done
watched
