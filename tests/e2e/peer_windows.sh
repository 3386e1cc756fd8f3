#!/bin/sh
# The three windows as peers, under a real window manager: the window the user activates comes to
# the front, the main window too while a dialog is open; the dialogs have no taskbar entry of
# their own, and they leave the screen with the main window and come back with it. What is checked
# is what the window manager reports: its stacking order (_NET_CLIENT_LIST_STACKING), the windows'
# states (_NET_WM_STATE) and their map states. The same scenarios run against the Linux program
# and against Tarvelin.exe under Wine.
#
# Usage: peer_windows.sh PROGRAM openbox|kwin [FOREGROUND_WINDOW.EXE]
#   A PROGRAM whose name ends in .exe runs under wine, in $WINEPREFIX (a scratch prefix when it is
#   not set); FOREGROUND_WINDOW.EXE tells Wine's foreground window, the one that takes the keys.
set -eu

program=$(readlink -f "$1")
manager=$2
foreground=${3:+$(readlink -f "$3")}
name="peer windows ($manager)"
work=$(mktemp -d)
. "$(dirname "$0")/../../scripts/x_session.sh"
. "$(dirname "$0")/scenario_steps.sh"

case $program in
*.exe | *.EXE) windows=1 ;;
*) windows= ;;
esac

finish() {
    if [ -n "$windows" ]; then wineserver -k 2>/dev/null || true; fi
    stop_x_session
    rm -rf "$work"
}
trap finish EXIT
start_x_server
case $manager in
openbox) start_window_manager ;;
kwin) start_kwin ;;
*) fail "no window manager $manager" ;;
esac
[ -n "$windows" ] && start_wine

# Starts the program in the folder $1 with the server list; its exit code goes to $1.rc.
start() {
    mkdir -p "$1"
    printf "$SERVERS" >"$1/login.ini"
    start_in "$1"
}

# Of the windows given, the one highest in the window manager's stack.
topmost() {
    for id in "$@"; do printf '0x%x\n' "$id"; done >"$work/windows"
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' | grep -Fx -f "$work/windows" |
        tail -n 1 | xargs printf '%d\n'
}

# Fails unless window $1 (called $2) has no taskbar entry of its own.
no_taskbar_entry() {
    xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
        fail "$scenario: $2 has a taskbar entry of its own"
}

# Fails unless the main window $1 is the active one and stays so while the window manager settles.
stays_active() {
    active_window Tarvelin >/dev/null
    sleep 1
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] ||
        fail "$scenario: $(xdotool getactivewindow getwindowname 2>/dev/null || echo no window) is active, not the main window"
}

# The screen position of the point ($2, $3) of the main window $1's client area, which lies at the
# window's bottom, below the menu bar, as "x y".
at() {
    set -- "$@" $(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p; s/.*Absolute upper-left Y: *//p; s/ *Height: *//p')
    echo $(($4 + $2)) $(($5 + $6 - 169 + $3))
}

# Fails unless the window manager shows the main window $1 under its caption, and the program's one
# taskbar entry under the application title: both read "Tarvelin", and kwin numbers windows of one
# title.
titles_shown() {
    [ "$(shown_title "$1")" = Tarvelin ] ||
        fail "$scenario: the main window's title reads \"$(shown_title "$1")\""
    entries=$(taskbar_entries)
    [ "$(echo $entries | wc -w)" = 1 ] || fail "$scenario: $(echo $entries | wc -w) taskbar entries"
    [ "$(shown_title "$entries")" = Tarvelin ] ||
        fail "$scenario: the taskbar entry reads \"$(shown_title "$entries")\""
}

# Restores the program that was minimised, as its taskbar entry would.
restore() {
    xdotool windowactivate "$(taskbar_entries)"
}

start "$work/1"
main=$(active_window Tarvelin)
scenario="the main window's title and the taskbar entry read as their captions"
titles_shown "$main"
for dialog in 'Nastavení serverů:alt+n' 'O programu Tarvelin:alt+p'; do
    title=${dialog%:*}
    scenario="a click on the main window's visible part brings it in front of the $title dialog"
    key "${dialog#*:}"
    shown=$(active_window "$title")
    [ "$(topmost "$main" "$shown")" = "$shown" ] || fail "$scenario: the dialog opened behind"
    no_taskbar_entry "$shown" "the $title dialog"
    # Where each dialog opens, it leaves the main window no more than an edge, which the frame of
    # some window managers' dialogs covers: moved aside, it leaves the main window's left free. The
    # click is beside its controls.
    xdotool windowmove --sync "$shown" 400 y
    xdotool mousemove $(at "$main" 2 60) click 1
    active_window Tarvelin >/dev/null
    [ "$(topmost "$main" "$shown")" = "$main" ] ||
        fail "$scenario: the main window is active under the dialog"
    xdotool windowactivate --sync "$shown"
    active_window "$title" >/dev/null
    [ "$(topmost "$main" "$shown")" = "$shown" ] || fail "$scenario: the dialog stays behind"
    key alt+F4
    active_window Tarvelin >/dev/null
done

scenario="the dialogs leave the screen with the main window and come back with it"
key alt+n
settings=$(active_window 'Nastavení serverů')
xdotool windowactivate --sync "$main"
active_window Tarvelin >/dev/null
key alt+p
about=$(active_window 'O programu Tarvelin')
xdotool windowactivate --sync "$main"
active_window Tarvelin >/dev/null
xdotool windowminimize "$main"
all_mapped IsUnMapped "$main" "$settings" "$about"
# Coming back from the taskbar is no activation: the main window loads nothing.
printf "$SERVERS" | sed 's/^Praha/Changed/' >"$work/1/login.ini"
sleep 0.5
restore
all_mapped IsViewable "$main" "$settings" "$about"
titles_shown "$main"
for id in "$settings" "$about"; do no_taskbar_entry "$id" "$(xdotool getwindowname "$id")"; done
# The Linux program leaves the activation to the window manager, which activates the window it
# restored: the dialogs come back behind it, without taking it, and the focus is back on the first
# server's button, which writes the entry as it was loaded. Tarvelin.exe chooses the window
# itself, by the rules that the activation scenarios check; Wine's server ends it.
if [ -z "$windows" ]; then
    stays_active "$main"
    [ "$(topmost "$main" "$settings" "$about")" = "$main" ] || fail "$scenario: a dialog came back in front"
    key Return
    ends_with "$work/1" 0
    holds "$work/1/login.cfg" ';Nastaveni pro server:Praha\r\nLoginServer=10.0.0.1,2591\r\n'
fi

echo "$name: passed"
