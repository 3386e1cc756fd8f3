#!/bin/sh
# Texts that Tarvelin.exe must show whole, under Wine on a virtual X display with openbox, on
# screens of 96, 120 and 144 dpi: the port fields' numbers and the first start's "Port 1", also
# after a Tab has selected them (which scrolls a field whose text does not fit to its end), and the
# error box's title, which openbox shortens with an ellipsis where the box is too narrow. The fields'
# texts stand in the middle of their fields, and "Port:" keeps clear of its field.
#
# A field's text is whole when its ink (its dark pixels) is as wide as that of the same text in a
# field wide enough for it; a title is whole when its ink in the title bar is as wide as that of the
# same title on a window wide enough for it. The ink of a title is what changes in the title bar
# when the title is blanked.
#
# Usage: text_scenarios.sh TARVELIN.EXE EDIT_FIELDS.EXE SCREEN_METRICS.EXE FOREGROUND_WINDOW.EXE
#   Wine runs in $WINEPREFIX (a scratch prefix when it is not set); FOREGROUND_WINDOW.EXE tells
#   Wine's foreground window, the one that takes the keys.
set -eu

program=$(readlink -f "$1")
edit_fields=$(readlink -f "$2")
metrics=$(readlink -f "$3")
foreground=$(readlink -f "$4")
name="text scenarios"
work=$(mktemp -d)
. "$(dirname "$0")/../../scripts/x_session.sh"
. "$(dirname "$0")/../e2e/scenario_steps.sh"

trap end_wine_session EXIT
start_x_session

# Ends the Wine session, if one runs, and waits until it has ended.
end_wine() {
    wineserver -k 2>/dev/null || true
    wineserver -w
}

# A new Wine session on a screen of $1 dpi: the resolution applies to a new wineserver's
# processes.
start_wine_at() {
    end_wine
    start_wine
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    end_wine
    start_wine
    set -- "$1" $(wine "$metrics" 2>/dev/null | tr -d '\r')
    [ "$2" = "$1" ] || fail "the screen has $2 dpi, not $1"
}

# Starts a copy of the program named $2 in the folder $1; its exit code goes to $1.rc.
start() {
    mkdir -p "$1"
    cp "$program" "$1/$2"
    (cd "$1" && wine "$2" >/dev/null 2>&1 </dev/null; echo $? >"$1.rc") &
}

# The edit fields of the active window, row by row and left to right: the geometry of each one's
# client area on the screen (WIDTHxHEIGHT+LEFT+TOP), one a line.
fields() {
    wine "$edit_fields" 2>/dev/null | tr -d '\r' | sort -n -k2,2 -k1,1 |
        while read -r left top width height _; do echo "${width}x$height+$left+$top"; done
}

screen() {
    sleep 0.5 # let it paint
    import -window root "$work/$1.png"
}

# The width of the ink in the part $2 (WIDTHxHEIGHT+LEFT+TOP) of the picture $1 of the screen.
ink() {
    convert "$work/$1.png" -crop "$2" +repage -colorspace gray -threshold 50% -format '%@' info: |
        sed 's/x.*//'
}

# Fails unless the field $2 in the picture $1 shows as much ink as the field $3 in the picture
# "tabbed", which holds the same text whole. Neither has the focus there: it would show a caret.
whole() {
    expected=$(ink tabbed "$3")
    [ "$expected" -gt 0 ] && [ "$expected" -lt "${3%%x*}" ] || fail "$scenario: no text in $3"
    shown=$(ink "$1" "$2")
    [ $((shown - expected)) -le 1 ] && [ $((expected - shown)) -le 1 ] ||
        fail "$scenario: at $dpi dpi the field $2 shows $shown pixels of ink in \"$1\", not $expected"
}

# Fails unless the text in the field $2 of the picture $1 stands in the middle of the field: as
# much room above its ink as below it, give or take the difference between the room that the face
# leaves above its digits and that below them.
centred() {
    field=$2
    height=${field#*x}
    set -- $(convert "$work/$1.png" -crop "$field" +repage -colorspace gray -threshold 50% \
        -format '%@' info: | tr 'x+' '  ')
    above=$4
    below=$((${height%%+*} - $4 - $2))
    [ $((above - below)) -le 2 ] && [ $((below - above)) -le 2 ] ||
        fail "$scenario: at $dpi dpi the text in the field $field has $above pixels above it and $below below"
}

# Fails unless the label left of the field $2 in the picture $1 ends a pixel or more before the
# field's sunken edge, as at 96 dpi.
apart() {
    set -- "$1" "${2#*+}" "${2#*x}"
    edge=$((${2%+*} - 2))
    reach=$((40 * dpi / 96))
    set -- $(convert "$work/$1.png" -crop "${reach}x${3%%+*}+$((edge - reach))+${2#*+}" +repage \
        -colorspace gray -threshold 50% -format '%@' info: | tr 'x+' '  ')
    [ $(($1 + $3)) -lt "$reach" ] ||
        fail "$scenario: at $dpi dpi the label left of the field at $edge touches it"
}

# Clicks into the field $1 and types $2 over its text.
type_into() {
    set -- "${1#*+}" "$2" "${1%%+*}"
    xdotool mousemove "$((${1%+*} + 2))" "$((${1#*+} + 2))" click 1
    key End shift+Home
    xdotool type --delay 60 "$2"
}

# The title bar of window $1, which openbox draws, as the picture $2.
title_bar() {
    height=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //' | cut -d, -f3 | tr -d ' ')
    [ -n "$height" ] || fail "$scenario: window $1 has no frame"
    import -window "$1" -frame png:- | convert png:- -crop "x$height+0+0" +repage "$2"
}

# Gives window $1 the title $2, and pictures its title bar as $3.png once openbox has drawn it.
retitle() {
    title_bar "$1" "$work/$3.png"
    [ "$(xdotool getwindowname "$1")" != "$2" ] || return 0
    mv "$work/$3.png" "$work/before.png"
    xdotool set_window --name "$2" "$1"
    for _ in $(seq 50); do
        sleep 0.1
        title_bar "$1" "$work/$3.png"
        compare -metric AE "$work/before.png" "$work/$3.png" null: >/dev/null 2>&1 || return 0
    done
    fail "$scenario: the title bar of window $1 does not show \"$2\""
}

# The width of the title $2 in the title bar of window $1: of what differs from the title bar with
# a blank title. The window's own title $3 comes back.
title_ink() {
    retitle "$1" "$2" titled
    retitle "$1" " " blank
    xdotool set_window --name "$3" "$1"
    convert "$work/titled.png" "$work/blank.png" -compose difference -composite \
        -colorspace gray -threshold 20% -format '%@' info: | sed 's/x.*//'
}

title=Prepinac_serveru
for dpi in 96 120 144; do
    start_wine_at "$dpi"

    # At the first start the main window's activation finds no login.ini and reports it in the
    # error box, titled with the application title, which comes from the program file's name.
    scenario="the first start's error box shows its whole title"
    start "$work/$dpi/first" "$title.exe"
    box=$(active_window "$title")
    in_box=$(title_ink "$box" "$title" "$title")
    key Return
    main=$(active_window Tarvelin)
    on_main=$(title_ink "$main" "$title" Tarvelin)
    [ "$on_main" -gt 0 ] || fail "$scenario: no title on the main window"
    [ $((on_main - in_box)) -le 1 ] && [ $((in_box - on_main)) -le 1 ] ||
        fail "$scenario: at $dpi dpi the box shows $in_box pixels of its title, not $on_main"

    scenario="the settings dialog of the first start shows \"Port 1\" whole, also after a Tab"
    key alt+n
    active_window "$title" >/dev/null
    key Return
    active_window 'Nastavení serverů' >/dev/null
    screen shown
    set -- $(fields)
    [ $# = 18 ] || fail "$scenario: $# fields"
    type_into "$1" 'Port 1'
    key Tab Tab Tab
    screen tabbed
    whole shown "$3" "$1"
    whole tabbed "$3" "$1"
    # Coming back to the main window reads login.ini again.
    key alt+F4
    active_window "$title" >/dev/null
    key Return
    active_window Tarvelin >/dev/null
    key alt+k
    ends_with "$work/$dpi/first" 0

    scenario="the main window's port field shows 2593 whole, also after a Tab"
    servers='2593\r\n2594\r\n2595\r\n2596\r\n2597\r\n2598\r\n10.0.0.1\r\n10.0.0.2\r\n10.0.0.3\r\n10.0.0.4\r\n10.0.0.5\r\n10.0.0.6\r\n2593\r\n2594\r\n2595\r\n2596\r\n2597\r\n2598\r\n'
    mkdir -p "$work/$dpi/ports"
    printf "$servers" >"$work/$dpi/ports/login.ini"
    start "$work/$dpi/ports" Tarvelin.exe
    active_window Tarvelin >/dev/null
    screen shown
    set -- $(fields)
    [ $# = 2 ] || fail "$scenario: $# fields"
    type_into "$1" 2593
    key Tab Tab
    screen tabbed
    whole shown "$2" "$1"
    whole tabbed "$2" "$1"
    # Neither has the focus in the first picture.
    centred shown "$1"
    centred shown "$2"
    apart shown "$2"

    # Each server's name is its port, so each row's name field shows the port's text whole.
    scenario="the settings dialog's port fields show 2593 to 2598 whole, also after a Tab"
    key alt+n
    active_window 'Nastavení serverů' >/dev/null
    screen shown
    key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
    screen tabbed
    set -- $(fields)
    [ $# = 18 ] || fail "$scenario: $# fields"
    while [ $# -gt 0 ]; do
        whole shown "$3" "$1"
        whole tabbed "$3" "$1"
        # The Tabs went round to "Uložit": no field has the focus.
        centred tabbed "$1"
        centred tabbed "$2"
        centred tabbed "$3"
        shift 3
    done
    key alt+F4
    active_window Tarvelin >/dev/null
    key alt+k
    ends_with "$work/$dpi/ports" 0
    holds "$work/$dpi/ports/login.ini" "$servers"
    [ ! -e "$work/$dpi/ports/login.cfg" ] || fail "$scenario: Konec wrote login.cfg"
done
