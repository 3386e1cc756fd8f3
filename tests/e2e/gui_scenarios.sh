#!/bin/sh
# The program as the user drives it, on a real X server (Xvfb with openbox) under xdotool: typed
# keys and mouse clicks in, the bytes of login.cfg and login.ini and the exit code out. The same
# scenarios run against the Linux program and against Tarvelin.exe under Wine.
#
# Usage: gui_scenarios.sh PROGRAM [FOREGROUND_WINDOW.EXE]
#   A PROGRAM whose name ends in .exe runs under wine, in $WINEPREFIX (a scratch prefix when it is
#   not set); FOREGROUND_WINDOW.EXE tells Wine's foreground window, the one that takes the keys.
set -eu

program=$(readlink -f "$1")
foreground=${2:+$(readlink -f "$2")}
name="gui scenarios"
work=$(mktemp -d)
. "$(dirname "$0")/../../scripts/x_session.sh"
. "$(dirname "$0")/scenario_steps.sh"

case $program in
*.exe | *.EXE) windows=1 ;;
*) windows= ;;
esac

finish() {
    chattr -i "$work"/*/login.ini 2>/dev/null
    [ -n "$windows" ] && wineserver -k 2>/dev/null
    stop_x_session
    rm -rf "$work"
}
trap finish EXIT
start_x_session

# The characters typed below that the keyboard lacks get keys of their own for the Linux program.
# Wine reads the keyboard's map as it starts, to tell its layout: with these keys bound, the
# scenarios under Wine missed a window in 2 of 4 runs, so there they are typed as xdotool maps them.
if [ -n "$windows" ]; then
    start_wine
else
    bind_keys rcaron Greek_OMEGA EuroSign
fi


# Fails if the program started in folder $1 has ended.
running() {
    sleep 1
    [ ! -e "$1.rc" ] || fail "$scenario: the program ended with code $(cat "$1.rc")"
}

# Clicks at a point of the client area of window $1 (the client area lies at the window's bottom,
# below the menu bar); $4 is the client area's designed height.
click() {
    size=$(size_of "$1")
    xdotool mousemove --window "$1" "$2" $(($3 + ${size#*x} - $4)) click 1
}

# The game folder holds the servers before the program starts, which reads them as it starts.
servers_in() {
    mkdir -p "$1"
    printf "$SERVERS" >"$1/login.ini"
}

scenario="Enter at start presses the first server button"
servers_in "$work/1"
start_in "$work/1"
main=$(active_window Tarvelin)
size=$(size_of "$main")
[ "${size%x*}" = 322 ] || fail "$scenario: main window is $size, not 322 wide"
key Return
ends_with "$work/1" 0
holds "$work/1/login.cfg" ';Nastaveni pro server:Praha\r\nLoginServer=10.0.0.1,2591\r\n'

scenario="a click on the middle-right button writes entry 4"
servers_in "$work/2"
start_in "$work/2"
main=$(active_window Tarvelin)
click "$main" 240 60 169
ends_with "$work/2" 0
holds "$work/2/login.cfg" ';Nastaveni pro server:Plzen\r\nLoginServer=10.0.0.4,2594\r\n'

scenario="arrows on a button move within its group box and wrap"
servers_in "$work/2a"
start_in "$work/2a"
main=$(active_window Tarvelin)
key Left Left Down Return
ends_with "$work/2a" 0
holds "$work/2a/login.cfg" ';Nastaveni pro server:Liberec\r\nLoginServer=10.0.0.6,2596\r\n'

scenario="quick start with typed texts; the port takes 10 characters; Alt, Enter and Esc type nothing"
servers_in "$work/3"
start_in "$work/3"
main=$(active_window Tarvelin)
key Tab Tab Tab Tab Tab Tab Tab
xdotool type --delay 60 '192.168.1.9'
key alt+x Tab
xdotool type --delay 60 '260012345678'
key Return Escape
running "$work/3"
key shift+Tab shift+Tab Return
ends_with "$work/3" 0
holds "$work/3/login.cfg" ';Zad\341no quick startem z Tarvelin\r\nLoginServer=192.168.1.9,2600123456\r\n'

scenario="a pasted text keeps its first line, without 0x1A"
servers_in "$work/3a"
start_in "$work/3a"
main=$(active_window Tarvelin)
printf '1.2.3.4\032,1\r\nLoginServer=6.6.6.6\r\n' | xclip -selection clipboard >/dev/null 2>&1
key Tab Tab Tab Tab Tab Tab Tab
key ctrl+v
key Tab shift+Tab shift+Tab Return
ends_with "$work/3a" 0
holds "$work/3a/login.cfg" ';Zad\341no quick startem z Tarvelin\r\nLoginServer=1.2.3.4,1,2593\r\n'

scenario="Shift+Insert pastes by the fields' rules too"
servers_in "$work/3b"
start_in "$work/3b"
main=$(active_window Tarvelin)
key alt+n
active_window 'Nastavení serverů' >/dev/null
# Omega, 0x1A and an emoji, then a second line.
printf '\316\251\032\360\237\230\200x\r\ny' | xclip -selection clipboard >/dev/null 2>&1
key shift+Tab Tab End
key shift+Insert
key Return
active_window Tarvelin >/dev/null
holds "$work/3b/login.ini" "$(printf '%s' "$SERVERS" | sed 's/^Praha/Prahax/')"
printf '\316\2511.2.3.4\032\r\nLoginServer=6.6.6.6' | xclip -selection clipboard >/dev/null 2>&1
key Tab Tab Tab Tab Tab Tab Tab
key shift+Insert
key Tab shift+Tab shift+Tab Return
ends_with "$work/3b" 0
holds "$work/3b/login.cfg" ';Zad\341no quick startem z Tarvelin\r\nLoginServer=1.2.3.4,2593\r\n'

scenario="names saved in the settings dialog reach the main window's buttons"
servers_in "$work/4"
start_in "$work/4"
main=$(active_window Tarvelin)
key alt+n
dialog=$(active_window 'Nastavení serverů')
size=$(size_of "$dialog")
[ "$size" = 298x193 ] || fail "$scenario: settings dialog is $size, not 298x193"
key shift+Tab Tab
xdotool type --delay 60 'Alfa'
key Tab
xdotool type --delay 60 '10.9.9.9'
key Return
active_window Tarvelin >/dev/null
holds "$work/4/login.ini" 'Alfa\r\nBrno\r\nOstrava\r\nPlzen\r\nOlomouc\r\nLiberec\r\n10.9.9.9\r\n10.0.0.2\r\n10.0.0.3\r\n10.0.0.4\r\n10.0.0.5\r\n10.0.0.6\r\n2591\r\n2592\r\n2593\r\n2594\r\n2595\r\n2596\r\n'
key Return
ends_with "$work/4" 0
holds "$work/4/login.cfg" ';Nastaveni pro server:Alfa\r\nLoginServer=10.9.9.9,2591\r\n'

scenario="a name that changes while the main window is shown is painted on its button"
servers_in "$work/4a"
start_in "$work/4a"
main=$(active_window Tarvelin)
printf "$SERVERS" | sed 's/^Brno/Zl\xedn/' >"$work/4a/login.ini"
# Coming back from the about dialog reloads the names into the buttons on the screen. The dialog
# stands aside first, so that no part of the main window is uncovered, and so repainted, when it
# closes.
key alt+p
about=$(active_window 'O programu Tarvelin')
xdotool windowmove --sync "$about" 660 480
key alt+F4
active_window Tarvelin >/dev/null
sleep 0.5
# The second button, as the program draws it after that reload and as a fresh start with the new
# name draws it.
button() {
    size=$(size_of "$1")
    import -window "$1" png:- |
        convert png:- -crop "145x25+164+$((${size#*x} - 169 + 16))" +repage "$2"
}
button "$main" "$work/reloaded.png"
mkdir -p "$work/4b"
printf "$SERVERS" | sed 's/^Brno/Zl\xedn/' >"$work/4b/login.ini"
start_in "$work/4b"
fresh=$(active_window Tarvelin "$main")
sleep 0.5
button "$fresh" "$work/fresh.png"
differing=$(compare -metric AE "$work/reloaded.png" "$work/fresh.png" null: 2>&1) || true
[ "$differing" = 0 ] || fail "$scenario: $differing pixels of the button differ from a fresh start's"
key alt+k
ends_with "$work/4b" 0
xdotool windowactivate --sync "$main"
key alt+k
ends_with "$work/4a" 0

scenario="without login.ini one error box at start and one on coming back from the about dialog"
cp "$program" "$work/SWITCHER.EXE"
start_in "$work/5" "$work/SWITCHER.EXE"
box=$(active_window Switcher)
key Return
main=$(active_window Tarvelin)
[ -z "$(shown Switcher)" ] || fail "$scenario: a second error box"
key alt+p
about=$(active_window 'O programu Tarvelin')
key Return Escape
[ "$(xdotool getactivewindow)" = "$about" ] || fail "$scenario: Enter or Esc closed the about dialog"
key alt+F4
box=$(active_window Switcher)
key Return
[ "$(active_window Tarvelin)" = "$main" ] || fail "$scenario: the main window is not active after the box"
[ -z "$(shown Switcher)" ] || fail "$scenario: a second error box after the about dialog"
key alt+k
ends_with "$work/5" 0
[ ! -e "$work/5/login.cfg" ] || fail "$scenario: Konec wrote login.cfg"

scenario="without login.ini a server button writes nothing and reports the missing file again"
mkdir -p "$work/5a"
working='LoginServer=login.example.net,2593\r\n'
printf "$working" >"$work/5a/login.cfg"
start_in "$work/5a" "$work/SWITCHER.EXE"
active_window Switcher >/dev/null
key Return
main=$(active_window Tarvelin)
for press in "key Return" "key space" "click $main 240 60 169"; do
    $press
    active_window Switcher >/dev/null
    key Return
    [ "$(active_window Tarvelin)" = "$main" ] || fail "$scenario: the main window is not active after the box"
    running "$work/5a"
    holds "$work/5a/login.cfg" "$working"
done
[ "$(ls -A "$work/5a")" = login.cfg ] || fail "$scenario: the folder holds $(ls -A "$work/5a")"
key alt+k
ends_with "$work/5a" 0
holds "$work/5a/login.cfg" "$working"

scenario="a login.cfg that cannot be written keeps the program open"
servers_in "$work/6"
start_in "$work/6"
mkdir "$work/6/login.cfg"
main=$(active_window Tarvelin)
key Return
box=$(active_window Tarvelin "$main")
key Return
[ "$(active_window Tarvelin)" = "$main" ] || fail "$scenario: the main window is not active after the box"
running "$work/6"
rmdir "$work/6/login.cfg"
key Return
ends_with "$work/6" 0
holds "$work/6/login.cfg" ';Nastaveni pro server:Praha\r\nLoginServer=10.0.0.1,2591\r\n'

scenario="the error box disables the windows and gives the focus back to where it was"
servers_in "$work/6a"
start_in "$work/6a"
mkdir "$work/6a/login.cfg"
main=$(active_window Tarvelin)
key Left Left Down Return
box=$(active_window Tarvelin "$main")
rmdir "$work/6a/login.cfg"
click "$main" 240 60 169
running "$work/6a"
[ ! -e "$work/6a/login.cfg" ] || fail "$scenario: a click on the main window went through the box"
xdotool windowactivate --sync "$box" 2>/dev/null || true
active_window Tarvelin "$main" >/dev/null
key Return
[ "$(active_window Tarvelin)" = "$main" ] || fail "$scenario: the main window is not active after the box"
key Return
ends_with "$work/6a" 0
holds "$work/6a/login.cfg" ';Nastaveni pro server:Liberec\r\nLoginServer=10.0.0.6,2596\r\n'

# Points of window $1's frame, which the window manager draws around it: "x y" on its title bar
# beside the title, and on its close box.
title_bar() {
    set -- $(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p; s/.*Absolute upper-left Y: *//p')
    echo $(($1 + 30)) $(($2 - 8))
}
close_box() {
    set -- $(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p; s/.*Absolute upper-left Y: *//p; s/^ *Width: *//p')
    echo $(($1 + $3 - 10)) $(($2 - 8))
}

# Fails unless window $1 is the active one and stays so while the window manager settles.
stays_active() {
    active_window "$2" >/dev/null
    sleep 1
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] ||
        fail "$scenario: $(xdotool getwindowname "$(xdotool getactivewindow 2>/dev/null)" 2>/dev/null || echo no window) is active, not $2"
}

# Of the windows given, the one highest in the window manager's stack.
topmost() {
    for id in "$@"; do printf '0x%x\n' "$id"; done >"$work/windows"
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' | grep -Fx -f "$work/windows" |
        tail -n 1 | xargs printf '%d\n'
}

# Restores the program that was minimised, as its taskbar entry would.
restore() {
    xdotool windowactivate "$(taskbar_entries)"
}

scenario="a dialog that closes hands the activation to the window the user brought to the front"
servers_in "$work/15"
start_in "$work/15"
main=$(active_window Tarvelin)
key alt+p
active_window 'O programu Tarvelin' >/dev/null
xdotool mousemove $(title_bar "$main") click 1
active_window Tarvelin >/dev/null
key alt+n
active_window 'Nastavení serverů' >/dev/null
# Zrušit, the last control of the dialog.
key shift+Tab Return
stays_active "$main" Tarvelin
key alt+k
ends_with "$work/15" 0

for dialog in 'O programu Tarvelin:alt+p' 'Nastavení serverů:alt+n'; do
    scenario="restored with the ${dialog%:*} dialog open, the window in front is active with its focus"
    servers_in "$work/16"
    start_in "$work/16"
    main=$(active_window Tarvelin)
    key Tab
    key "${dialog#*:}"
    active_window "${dialog%:*}" >/dev/null
    # The settings dialog covers the main window's title bar: the main window comes to the front
    # as a window list would bring it.
    xdotool windowactivate "$main"
    active_window Tarvelin >/dev/null
    xdotool windowminimize "$main"
    for _ in $(seq 50); do xwininfo -id "$main" | grep -q IsUnMapped && break; sleep 0.1; done
    sleep 0.5
    restore
    stays_active "$main" Tarvelin
    # The focus is back on the second server's button.
    key Return
    ends_with "$work/16" 0
    holds "$work/16/login.cfg" ';Nastaveni pro server:Brno\r\nLoginServer=10.0.0.2,2592\r\n'
    rm -rf "$work/16" "$work/16.rc"
done

# A file that may not be replaced makes the save fail (permissions alone do not stop root).
if chattr +i "$work" 2>/dev/null && chattr -i "$work"; then
    scenario="after an error box the settings dialog is active and in front, although the main window was clicked"
    servers_in "$work/17"
    start_in "$work/17"
    main=$(active_window Tarvelin)
    key alt+n
    settings=$(active_window 'Nastavení serverů')
    chattr +i "$work/17/login.ini"
    key Return
    box=$(active_window Tarvelin "$main")
    xdotool mousemove $(close_box "$main") click 1
    sleep 0.5
    running "$work/17"
    key Return
    stays_active "$settings" 'Nastavení serverů'
    [ "$(topmost "$main" "$settings")" = "$settings" ] ||
        fail "$scenario: the main window covers the settings dialog"
    chattr -i "$work/17/login.ini"
    key Return
    active_window Tarvelin >/dev/null
    key alt+k
    ends_with "$work/17" 0
else
    echo "$name: no immutable files here; the error box's activation scenario is left out"
fi

scenario="closing the main window with the settings dialog open ends without saving"
servers_in "$work/7"
start_in "$work/7"
main=$(active_window Tarvelin)
key alt+n
dialog=$(active_window 'Nastavení serverů')
xdotool type --delay 60 'Beta'
xdotool windowactivate --sync "$main"
active_window Tarvelin >/dev/null
key alt+F4
ends_with "$work/7" 0
holds "$work/7/login.ini" "$SERVERS"
[ ! -e "$work/7/login.cfg" ] || fail "$scenario: login.cfg was written"

scenario="names with NUL, LF and undefined bytes come back byte for byte, untouched or edited"
# Line 1 holds NUL and LF bytes, line 2 is a lone NUL, line 7 holds the bytes that Windows-1250
# leaves undefined.
odd='Pr\000a\nha\r\n\000\r\nOstrava\r\nPlzen\r\nOlomouc\r\nLiberec\r\n\201\203\210\220\230\r\n10.0.0.2\r\n10.0.0.3\r\n10.0.0.4\r\n10.0.0.5\r\n10.0.0.6\r\n2591\r\n2592\r\n2593\r\n2594\r\n2595\r\n2596\r\n'
mkdir -p "$work/12"
printf "$odd" >"$work/12/login.ini"
start_in "$work/12"
main=$(active_window Tarvelin)
key alt+n
active_window 'Nastavení serverů' >/dev/null
key Return
active_window Tarvelin >/dev/null
holds "$work/12/login.ini" "$odd"
key alt+n
active_window 'Nastavení serverů' >/dev/null
key shift+Tab Tab End
xdotool type --delay 60 'x'
key Tab End
xdotool type --delay 60 'y'
key Return
active_window Tarvelin >/dev/null
holds "$work/12/login.ini" "$(printf '%s' "$odd" | sed 's/^Pr\\000a\\nha/Pr\\000a\\nhax/; s/\\201\\203\\210\\220\\230/&y/')"
key alt+k
ends_with "$work/12" 0

scenario="characters outside Windows-1250 typed or pasted never enter a field"
servers_in "$work/13"
start_in "$work/13"
main=$(active_window Tarvelin)
key alt+n
active_window 'Nastavení serverů' >/dev/null
key shift+Tab Tab End
xdotool type --delay 60 'Ω'
printf 'a\360\237\230\200b' | xclip -selection clipboard >/dev/null 2>&1
key ctrl+v
key Tab End
xdotool type --delay 60 'řΩ€'
key Return
active_window Tarvelin >/dev/null
holds "$work/13/login.ini" "$(printf '%s' "$SERVERS" | sed 's/^Praha/Prahaab/; s/10\.0\.0\.1\\r/10.0.0.1\\370\\200\\r/')"
key alt+k
ends_with "$work/13" 0

scenario="a 2 MB name shows its start; a replacement undone and an edit at the start keep the rest"
start_in "$work/14"
# Numbers one after another: no stretch of the name repeats another.
seq 1000000 | tr -d '\n' | head -c 2097152 >"$work/name"
printf "$(printf '%s' "$SERVERS" | sed 's/^Praha\\r\\n//')" >"$work/tail"
{ cat "$work/name"; printf '\r\n'; cat "$work/tail"; } >"$work/14/login.ini"
main=$(active_window Tarvelin)
key alt+n
active_window 'Nastavení serverů' >/dev/null
# Tab selects the whole field: what it copies is what it shows.
key shift+Tab Tab ctrl+c
shown=$(xclip -o -selection clipboard 2>/dev/null | wc -c)
[ "$shown" -le 1024 ] && [ "$shown" -gt 0 ] || fail "$scenario: the field shows $shown characters"
xdotool type --delay 60 'z'
key ctrl+z Home
xdotool type --delay 60 'xy'
key Return
active_window Tarvelin >/dev/null
{ printf 'xy'; cat "$work/name"; printf '\r\n'; cat "$work/tail"; } >"$work/expected.ini"
cmp -s "$work/expected.ini" "$work/14/login.ini" ||
    fail "$scenario: login.ini of $(stat -c %s "$work/14/login.ini") bytes, not $(stat -c %s "$work/expected.ini")"
key alt+k
ends_with "$work/14" 0

if [ -n "$windows" ]; then
    scenario="log-off runs the exit sequence at once and ends with code 0"
    servers_in "$work/8"
    start_in "$work/8"
    main=$(active_window Tarvelin)
    key alt+n
    active_window 'Nastavení serverů' >/dev/null
    wine wineboot --end-session >/dev/null 2>&1 </dev/null
    ends_with "$work/8" 0
    [ ! -e "$work/8/login.cfg" ] || fail "$scenario: login.cfg was written"

    scenario="a window the system refuses at start-up ends the program with code 1"
    mkdir "$work/9"
    code=0
    (cd "$work/9" && DISPLAY= wine "$program" >/dev/null 2>&1 </dev/null) || code=$?
    [ "$code" = 1 ] || fail "$scenario: exit code $code, not 1"

    scenario="the about dialog's group box title is bold"
    servers_in "$work/11"
    start_in "$work/11"
    active_window Tarvelin >/dev/null
    key alt+p
    about=$(active_window 'O programu Tarvelin')
    size=$(size_of "$about")
    # The title's ink, from the box's left edge along its first 12 rows. Wine draws MS Sans Serif
    # in Liberation Sans, whose "Tým Tarvelinu" at 11 pixels inks 66 columns, 74 in bold.
    ink=$(import -window "$about" png:- |
        convert png:- -crop "110x12+222+$((${size#*x} - 89 + 28))" +repage -threshold 60% -negate \
            txt:- | sed -n 's/^\([0-9]*\),.*#FFFFFF.*/\1/p' | sort -n | sed -n '1h;${x;G;p}')
    set -- $ink
    [ $(($2 - $1 + 1)) -ge 70 ] || fail "$scenario: the title's ink spans $(($2 - $1 + 1)) pixels"
    key alt+F4
    active_window Tarvelin >/dev/null
    key alt+k
    ends_with "$work/11" 0

    scenario="a failure no handler caught at start-up: the fatal box, then exit code 1"
    mkdir "$work/10"
    # The copy's icon resource (its name in the resource directory: length 8, then UTF-16) goes by
    # another name, so the start finds no icon.
    perl -0777 -pe 's/\x08\0M\0A\0I\0N\0I\0C\0O\0N\0/\x08\0N\0O\0I\0C\0O\0N\0H\0E\0/' "$program" \
        >"$work/10/Tarvelin.exe"
    # Wine's trace of message boxes gives the box's text.
    (
        cd "$work/10"
        code=0
        WINEDEBUG=+msgbox wine Tarvelin.exe >/dev/null 2>"$work/10.log" </dev/null || code=$?
        echo $code >"$work/10.rc"
    ) &
    active_window 'Application Error' >/dev/null
    grep -aq 'L"Exception EResNotFound in module Tarvelin.exe at [0-9A-F]\{8\}\.\\nResource MAINICON not found\."' \
        "$work/10.log" || fail "$scenario: the box says $(grep -a msgbox "$work/10.log")"
    key Return
    ends_with "$work/10" 1
fi

echo "$name: passed"
