#!/bin/sh
# Tarvelin.exe under Wine in the Windows shell, on a virtual X display with openbox: minimising the
# program as a whole, its sizes on a 120 dpi screen, the hidden window that carries its taskbar
# button and the windows' icons. Wine shows a window's
# owner as WM_TRANSIENT_FOR, and a window that has a taskbar button of its own as one without
# _NET_WM_STATE_SKIP_TASKBAR.
#
# Usage: shell_scenarios.sh TARVELIN.EXE SCREEN_METRICS.EXE WINDOW_MENU.EXE FOREGROUND_WINDOW.EXE
#   Wine runs in $WINEPREFIX (a scratch prefix when it is not set); FOREGROUND_WINDOW.EXE tells
#   Wine's foreground window, the one that takes the keys.
set -eu

program=$(readlink -f "$1")
metrics=$(readlink -f "$2")
window_menu=$(readlink -f "$3")
foreground=$(readlink -f "$4")
name="shell scenarios"
work=$(mktemp -d)
. "$(dirname "$0")/../../scripts/x_session.sh"
. "$(dirname "$0")/../e2e/scenario_steps.sh"

trap end_wine_session EXIT
start_x_session

start_wine

# Starts a copy of the program named SWITCHER.EXE in the folder $1, with a server list; its exit
# code goes to $1.rc.
start() {
    mkdir -p "$1"
    printf "$SERVERS" >"$1/login.ini"
    cp "$program" "$1/SWITCHER.EXE"
    (cd "$1" && wine SWITCHER.EXE >/dev/null 2>&1 </dev/null; echo $? >"$1.rc") &
}

property() {
    xprop -id "$1" "$2" | sed -n 's/.* = //p'
}

owner() {
    xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*# //p'
}

geometry() {
    xwininfo -id "$1" | sed -n 's/ *Width: //p; s/ *Height: //p' | paste -sd x
}

scenario="the hidden window carries the title and the one taskbar button, and owns the windows"
start "$work/1"
main=$(active_window Tarvelin)
taskbar=$(xdotool search --name '^Switcher$' | head -n 1)
[ -n "$taskbar" ] || fail "$scenario: no window \"Switcher\""
[ "$(geometry "$taskbar")" = 1x1 ] || fail "$scenario: the hidden window is $(geometry "$taskbar")"
# The address box of quick start has the focus when the program is minimised.
key Tab Tab Tab Tab Tab Tab Tab
key alt+n
settings=$(active_window 'Nastavení serverů')
xdotool windowactivate "$main"
active_window Tarvelin >/dev/null
key alt+p
about=$(active_window 'O programu Tarvelin')
for id in "$main" "$settings" "$about"; do
    [ "$(owner "$id")" = "$(printf '0x%x' "$taskbar")" ] ||
        fail "$scenario: $(xdotool getwindowname "$id") is not owned by the hidden window"
    property "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
        fail "$scenario: $(xdotool getwindowname "$id") has a taskbar button"
done
! property "$taskbar" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "$scenario: the hidden window has no taskbar button"
# Wine gives the window manager what the window's styles allow, not its window menu: no maximising
# and no resizing is what can be seen here (bits 16 and 2 of the Motif functions).
functions=$(property "$taskbar" _MOTIF_WM_HINTS | cut -d, -f2)
[ $((functions & 0x12)) = 0 ] || fail "$scenario: the hidden window can be maximised or resized"

# Wine 8 leaves the keyboard focus of the X display where the window manager puts it: restoring the
# taskbar window maps the dialogs and openbox gives the focus to one of them, so the user clicks
# back into the main window.
scenario="minimising the main window minimises the program, and the focus comes back to its control"
xdotool windowactivate "$main"
active_window Tarvelin >/dev/null
xdotool windowminimize "$main"
all_mapped IsUnMapped "$main" "$settings" "$about" "$taskbar"
xprop -id "$taskbar" WM_STATE | grep -q Iconic || fail "$scenario: the taskbar button is not minimised"
xdotool windowactivate "$taskbar"
all_mapped IsViewable "$main" "$settings" "$about" "$taskbar"
xdotool windowactivate "$main"
active_window Tarvelin >/dev/null
xdotool type --delay 60 '192.168.1.9'
key alt+x Tab
xdotool type --delay 60 '2600'
key shift+Tab shift+Tab Return
ends_with "$work/1" 0
holds "$work/1/login.cfg" ';Zad\341no quick startem z Tarvelin\r\nLoginServer=192.168.1.9,2600\r\n'

# The pixels of window $1's icon as Wine hands it to the window manager, each value once; "none"
# when it hands none, and the window manager draws an icon of its own.
icon_pixels() {
    xprop -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | grep -q ' = ' || { echo none; return; }
    xprop -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/.* = //' | tr -d ' ' |
        tr ',' '\n' | tail -n +3 | sort -u | paste -sd ' '
}

scenario="the dialogs and the error box show no icon, the main window shows the program's"
mkdir -p "$work/5"
cp "$program" "$work/5/SWITCHER.EXE"
(cd "$work/5" && wine SWITCHER.EXE >/dev/null 2>&1 </dev/null; echo $? >"$work/5.rc") &
box=$(active_window Switcher)
# Every pixel transparent: nothing in the title bar, where Windows draws no icon either.
[ "$(icon_pixels "$box")" = 0 ] || fail "$scenario: the error box shows an icon"
key Return
main=$(active_window Tarvelin)
case $(icon_pixels "$main") in none | 0) fail "$scenario: the main window shows no icon" ;; esac
# Each activation of the main window or of the settings dialog reports the missing login.ini.
key alt+n
active_window Switcher >/dev/null
key Return
settings=$(active_window 'Nastavení serverů')
[ "$(icon_pixels "$settings")" = 0 ] || fail "$scenario: the settings dialog shows an icon"
key alt+F4
active_window Switcher >/dev/null
key Return
active_window Tarvelin >/dev/null
key alt+p
about=$(active_window 'O programu Tarvelin')
[ "$(icon_pixels "$about")" = 0 ] || fail "$scenario: the about dialog shows an icon"
key alt+F4
active_window Switcher >/dev/null
key Return
active_window Tarvelin >/dev/null
key alt+k
ends_with "$work/5" 0

# Wine puts an item of its own at the end of every window menu; the first item, Restore, is
# selected when the menu opens.
scenario="the taskbar button's window menu holds Restore, Minimize and Close, and Close ends the program"
start "$work/4"
active_window Tarvelin >/dev/null
wine "$window_menu" TApplication Switcher >/dev/null 2>&1 || fail "$scenario: no hidden window"
sleep 0.5
key Down Down Return
ends_with "$work/4" 0
[ ! -e "$work/4/login.cfg" ] || fail "$scenario: Close wrote login.cfg"

# The rounding of MulDiv: $1 * $2 / $3 to the nearest whole number.
muldiv() {
    echo $((($1 * $2 + $3 / 2) / $3))
}

# Wine stands an outline face in for MS Sans Serif, whose sizes follow the resolution rather than
# the face's own text height. The X window of the main window holds its client area and its menu
# bar; the window manager draws the rest of the frame.
scenario="at 120 dpi the main window's sizes follow the text height of the window font"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null 2>&1
wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null 2>&1
# The resolution applies from a new wineserver on: Wine 10 keeps the one it started with for the
# whole session and scales a new process's windows to it.
wineserver -k
wineserver -w
start_wine
read -r dpi height outline menu <<METRICS
$(wine "$metrics" 2>/dev/null | tr -d '\r')
METRICS
[ "$dpi" = 120 ] || fail "$scenario: the screen has $dpi dpi"
[ "$outline" = 1 ] && height=$(muldiv 13 "$dpi" 96)
start "$work/3"
main=$(active_window Tarvelin)
expected=$(muldiv 322 "$height" 13)x$(($(muldiv 169 "$height" 13) + menu))
[ "$(geometry "$main")" = "$expected" ] ||
    fail "$scenario: the main window is $(geometry "$main"), not $expected (text height $height)"
key alt+k
ends_with "$work/3" 0
