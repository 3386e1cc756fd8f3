#!/bin/sh
# The error box as a real window manager shows it (Xvfb with openbox): started without
# login.ini, the program shows its error box, which must stand centred over the main window's
# frame and ask the window manager for no minimise or maximise button or function. Once with the
# window manager running from the start, and once with one started only after the box has shown,
# which frames both windows late. When anything but the program moves the main window (as a window
# manager that places it late does), the box follows it, until the user moves the box.
#
# Every wait is for what the user would see: the windows framed by the window manager, standing
# still over two looks, the box where it belongs. A busy machine takes its time, so a wait gives
# up only after 20 seconds.
set -eu

program=$1
name="error box"
. "$(dirname "$0")/../../scripts/x_session.sh"
work= program_pid=
end_session() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
    stop_x_session
    [ -z "$work" ] || rm -rf "$work"
    work= program_pid= wm_pid= xvfb_pid=
}
trap end_session EXIT

start_program() {
    mkdir "$work/empty"
    (cd "$work/empty" && exec "$program") &
    program_pid=$!
}

# A window's frame as "x y width height", once the window manager has framed it.
frame_of() {
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    [ -n "$extents" ] || return 0
    set -- $(xwininfo -id "$1" 2>/dev/null | sed -n 's/.*Absolute upper-left X: *//p;
        s/.*Absolute upper-left Y: *//p; s/^ *Width: *//p; s/^ *Height: *//p') $extents
    # x y width height left right top bottom
    if [ $# = 8 ]; then
        echo $(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))
    fi
}

# One look at the program's windows: $main, $box (the dialog among them) and their frames.
look() {
    main= box= main_frame= box_frame=
    for id in $(xdotool search --onlyvisible --name '^Tarvelin$' 2>/dev/null || true); do
        if xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
            box=$id
        else
            main=$id
        fi
    done
    if [ -n "$main" ] && [ -n "$box" ]; then
        main_frame=$(frame_of "$main")
        box_frame=$(frame_of "$box")
    fi
}

# Waits until the check $1 holds for a look that is the same as the look before it; the check
# says in $why what it found otherwise.
wait_for() {
    deadline=$(($(date +%s) + 20)) previous=
    while :; do
        look
        seen="$main $box / $main_frame / $box_frame"
        if [ "$seen" = "$previous" ] && "$1"; then
            return 0
        fi
        [ "$(date +%s)" -lt "$deadline" ] || fail "$why"
        previous=$seen
        sleep 0.1
    done
}

both_shown() {
    why="no main window and error box side by side"
    [ -n "$main" ] && [ -n "$box" ]
}

# The centre of the frame "x y width height", twice over so that it stays whole: "x y".
centre_of() {
    echo $((2 * $1 + $3)) $((2 * $2 + $4))
}

centred() {
    both_shown || return 1
    why="the window manager framed no main window and error box"
    [ -n "$main_frame" ] && [ -n "$box_frame" ] || return 1
    set -- $(centre_of $main_frame) $(centre_of $box_frame)
    why="box centred at ($(($3 / 2)), $(($4 / 2))), main window at ($(($1 / 2)), $(($2 / 2)))"
    dx=$(($1 - $3)) dy=$(($2 - $4))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}

main_moved() {
    why="the main window stays at $from"
    [ -n "$main_frame" ] && [ "$main_frame" != "$from" ]
}

main_moved_box_centred() {
    main_moved && centred
}

box_moved() {
    why="the box stays at $from"
    [ -n "$box_frame" ] && [ "$box_frame" != "$from" ]
}

main_moved_box_stayed() {
    main_moved || return 1
    why="the box moved from where the user put it ($put) to $box_frame"
    [ "$box_frame" = "$put" ]
}

# The window manager runs from the start.
work=$(mktemp -d)
start_x_session
start_program
wait_for centred

# _MOTIF_WM_HINTS: flags, functions, decorations. Functions 8 and 16 are minimise and maximise,
# decorations 32 and 64 their buttons.
set -- $(xprop -id "$box" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
[ $(($2 & 24)) = 0 ] || fail "the box asks for minimise or maximise (functions $2)"
[ $(($3 & 96)) = 0 ] || fail "the box asks for minimise or maximise buttons (decorations $3)"

# Moved by anything but the program, the main window takes the box along...
from=$main_frame
xdotool windowmove "$main" 480 360
wait_for main_moved_box_centred

# ...until the user moves the box: then it stays where they put it.
from=$box_frame
xdotool windowmove "$box" 40 40
wait_for box_moved
put=$box_frame from=$main_frame
xdotool windowmove "$main" 200 300
wait_for main_moved_box_stayed
end_session

# The window manager starts only after the box has shown, and frames both windows where they are.
work=$(mktemp -d)
start_x_server
start_program
wait_for both_shown
start_window_manager
wait_for centred
echo "error box: passed"
