#!/bin/sh
# Which window is active after the program chose one itself (a dialog closed, a restore, a menu
# command for a dialog already open), and that the user's next click is obeyed however soon it
# comes: each case under openbox and under KDE's kwin. The window whose title the window manager
# shows active (_NET_ACTIVE_WINDOW) must be the one that takes the keys: under Wine, the foreground
# window that Wine reports as well.
#
# Usage: activation_scenarios.sh PROGRAM [FOREGROUND_WINDOW.EXE]
#   A PROGRAM whose name ends in .exe runs under wine, in $WINEPREFIX (a scratch prefix when it is
#   not set); FOREGROUND_WINDOW.EXE tells Wine's foreground window, the one that takes the keys.
set -eu

program=$(readlink -f "$1")
foreground=${2:+$(readlink -f "$2")}
name="activation scenarios"
work=$(mktemp -d)
. "$(dirname "$0")/../../scripts/x_session.sh"
. "$(dirname "$0")/scenario_steps.sh"

case $program in
*.exe | *.EXE) windows=1 ;;
*) windows= ;;
esac

finish() {
    [ -z "$windows" ] || wineserver -k 2>/dev/null || true
    stop_x_session
    rm -rf "$work"
}
trap finish EXIT

# Starts the program in the folder $1 with the server list; its exit code goes to $1.rc.
start() {
    mkdir -p "$1"
    printf "$SERVERS" >"$1/login.ini"
    start_in "$1"
}

# A point on the middle of the title bar of window $1, and a point in its client area ($2 $3 from
# the client area's top left corner).
title_bar() {
    set -- $(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left [XY]: *//p; s/^ *Width: *//p')
    echo $(($1 + $3 / 2)) $(($2 - 8))
}
client_point() {
    set -- $(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left [XY]: *//p') "$2" "$3"
    echo $(($1 + $3)) $(($2 + $4))
}

# Fails unless window $1, titled $2, is active a second later: the title the window manager shows
# and, under Wine, the foreground window.
is_active() {
    sleep 1
    active=$(xdotool getactivewindow 2>/dev/null || true)
    [ "$active" = "$1" ] ||
        fail "$scenario: $(xdotool getwindowname "$active" 2>/dev/null || echo no window) has the active title, not $2"
    if [ -n "$windows" ]; then
        taking=$(wine "$foreground" 2>/dev/null | tr -d '\r')
        [ "$taking" = "$2" ] || fail "$scenario: Wine's foreground window is \"$taking\", not $2"
    fi
}

# Every case starts with the main window and the settings dialog open, the dialog moved aside so
# that both title bars show, and the main window active after a click on its title bar.
open_both() {
    start "$work/run"
    main=$(active_window Tarvelin)
    key alt+n
    settings=$(active_window 'Nastavení serverů')
    xdotool windowmove --sync "$settings" 560 420
    xdotool mousemove $(title_bar "$main") click 1
    active_window Tarvelin >/dev/null
}

end_program() {
    xdotool mousemove $(title_bar "$main") click 1
    active_window Tarvelin >/dev/null
    key alt+k
    ends_with "$work/run" 0
    rm -rf "$work/run" "$work/run.rc"
}

# The about dialog closes: the main window is active again; after $1 seconds (- for never) the
# user clicks the settings dialog's title bar.
after_closing() {
    key alt+p
    active_window 'O programu Tarvelin' >/dev/null
    xdotool key alt+F4
    if [ "$1" = - ]; then
        is_active "$main" Tarvelin
    else
        sleep "$1"
        xdotool mousemove $(title_bar "$settings") click 1
        is_active "$settings" 'Nastavení serverů'
    fi
}

# Alt is down while the window manager closes the about dialog, as kwin does on Alt+F4 (it takes
# the F4 itself), and comes up once the main window is active again: no tap on the main window's
# menu bar, so the next click, on the settings title bar, is obeyed. Alt does not repeat: held
# down, it would seem to go down again in the main window. A tap made in the main window still
# gives its menu bar the keys (Alt, then Right, Right, Enter: O programu).
alt_closing() {
    xset -r "$(xmodmap -pke | awk '$4 == "Alt_L" { print $2; exit }')"
    key alt+p
    about=$(active_window 'O programu Tarvelin')
    xdotool keydown alt
    wmctrl -ic "$about"
    active_window Tarvelin >/dev/null
    xdotool keyup alt
    xdotool mousemove $(title_bar "$settings") click 1
    is_active "$settings" 'Nastavení serverů'
    xdotool mousemove $(title_bar "$main") click 1
    active_window Tarvelin >/dev/null
    xdotool key alt
    xdotool key Right Right Return
    wmctrl -ic "$(active_window 'O programu Tarvelin')"
}

# The program is minimised, with the pointer away from its windows, and restored from its taskbar
# button.
minimise_and_restore() {
    xdotool mousemove 900 20
    xdotool windowminimize "$main"
    for _ in $(seq 50); do xwininfo -id "$main" | grep -q IsUnMapped && break; sleep 0.1; done
    sleep 0.5
    xdotool windowactivate "$(taskbar_entries)"
}

# After a restore: with the main window in front it is active again ($1 -); with the settings
# dialog in front, $1 seconds later the user clicks the main window's title bar.
after_restore() {
    if [ "$1" != - ]; then
        xdotool mousemove $(title_bar "$settings") click 1
        active_window 'Nastavení serverů' >/dev/null
    fi
    minimise_and_restore
    if [ "$1" != - ]; then
        sleep "$1"
        xdotool mousemove $(title_bar "$main") click 1
    fi
    is_active "$main" Tarvelin
}

# $1 seconds after the about dialog closes the user clicks into the first field of the settings
# dialog and types: the dialog is active, and the text and Enter go to it.
into_field() {
    key alt+p
    active_window 'O programu Tarvelin' >/dev/null
    xdotool key alt+F4
    sleep "$1"
    xdotool mousemove $(client_point "$settings" 60 26) click 1
    is_active "$settings" 'Nastavení serverů'
    xdotool type --delay 60 'x'
    key Return
    active_window Tarvelin >/dev/null
    first=$(head -n 1 "$work/run/login.ini" | tr -d '\r')
    [ "$(echo "$first" | tr -d x)" = Praha ] && [ "$first" != Praha ] ||
        fail "$scenario: the first name saved is \"$first\""
}

# Nastavení is chosen while the settings dialog is open behind the main window: it comes in
# front active, and Enter saves it (login.ini loses the line that the dialog does not read).
menu_behind() {
    printf "${SERVERS}extra\r\n" >"$work/run/login.ini"
    key alt+n
    is_active "$settings" 'Nastavení serverů'
    key Return
    active_window Tarvelin >/dev/null
    holds "$work/run/login.ini" "$SERVERS"
    [ ! -e "$work/run/login.cfg" ] || fail "$scenario: Enter went to the main window"
}

# After a restore with the settings dialog in front, before the user has pressed anything in the
# program, a pager, a task list or Alt+Tab activates the main window through the window manager,
# the pointer away from every window (xdotool sends _NET_ACTIVE_WINDOW as a pager does): the main
# window is active and takes the keys (Alt+P opens the about dialog).
pager_after_restore() {
    xdotool mousemove $(title_bar "$settings") click 1
    active_window 'Nastavení serverů' >/dev/null
    minimise_and_restore
    sleep 1
    xdotool windowactivate "$main"
    is_active "$main" Tarvelin
    key alt+p
    active_window 'O programu Tarvelin' >/dev/null
    xdotool key alt+F4
}

# After the about dialog closes, before the user has pressed anything in the program, a pager, a
# task list or Alt+Tab activates the settings dialog through the window manager, the pointer away
# from every window: the dialog is active and takes the keys (Enter saves it).
pager_after_closing() {
    printf "${SERVERS}extra\r\n" >"$work/run/login.ini"
    key alt+p
    active_window 'O programu Tarvelin' >/dev/null
    xdotool mousemove 900 20 key alt+F4
    sleep "$1"
    xdotool windowactivate "$settings"
    is_active "$settings" 'Nastavení serverů'
    key Return
    active_window Tarvelin >/dev/null
    holds "$work/run/login.ini" "$SERVERS"
    [ ! -e "$work/run/login.cfg" ] || fail "$scenario: Enter went to the main window"
}

# The settings dialog, moved over the main window, is activated from the main window's menu while
# login.ini is gone: its activation reports it in an error box. The box closes with Enter while the
# pointer rests on the dialog where it covers the main window: the dialog is active again.
error_box_closes() {
    xdotool windowmove --sync "$settings" 300 250
    rm "$work/run/login.ini"
    key alt+n
    active_window Tarvelin "$main" >/dev/null
    xdotool mousemove $(client_point "$settings" 20 20)
    key Return
    is_active "$settings" 'Nastavení serverů'
    printf "$SERVERS" >"$work/run/login.ini"
}

cases='after_closing - : the main window is active after the about dialog closes
after_closing 0.2 : a click on the settings title bar 0.2 s after the about dialog closes is obeyed
after_closing 0.5 : a click on the settings title bar 0.5 s after the about dialog closes is obeyed
after_closing 0.8 : a click on the settings title bar 0.8 s after the about dialog closes is obeyed
alt_closing - : Alt held as the window manager closes the about dialog comes up: a click on the settings title bar is obeyed
after_restore - : the main window in front is active after a restore
after_restore 0.4 : a click on the main title bar 0.4 s after a restore is obeyed
into_field 0.2 : a click into a settings field 0.2 s after the about dialog closes activates it
menu_behind - : Nastavení with the settings dialog behind the main window activates it
pager_after_restore - : a pager activates the main window after a restore with the settings dialog in front
pager_after_closing 0.3 : a pager activates the settings dialog 0.3 s after the about dialog closes
pager_after_closing 1 : a pager activates the settings dialog 1 s after the about dialog closes
error_box_closes - : the settings dialog is active again after its error box closes, the pointer on it over the main window'

for manager in openbox kwin; do
    start_x_server
    if [ "$manager" = kwin ]; then start_kwin; else start_window_manager; fi
    [ -n "$windows" ] && start_wine
    while IFS=: read -r steps description; do
        scenario="$manager: $description"
        open_both
        $steps
        end_program
    done <<CASES
$cases
CASES
    [ -z "$windows" ] || wineserver -k
    stop_x_session
done

echo "$name: passed"
