#!/bin/sh
# The error box as a real window manager shows it (Xvfb with openbox): started without
# login.ini, the program shows its error box, which must stand centred over the main window's
# frame and ask the window manager for no minimise or maximise button or function.
set -eu

program=$1
name="error box"
work=$(mktemp -d)
. "$(dirname "$0")/../../scripts/x_session.sh"
program_pid=
trap '[ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; stop_x_session; rm -rf "$work"' EXIT
start_x_session

mkdir "$work/empty"
(cd "$work/empty" && exec "$program") &
program_pid=$!
wait_shown Tarvelin >/dev/null

# The centre of a window's frame, twice over so that it stays whole: "x y".
frame_centre() {
    set -- $(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p; s/.*Absolute upper-left Y: *//p; s/^ *Width: *//p; s/^ *Height: *//p') \
        $(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    # x y width height left right top bottom
    echo $((2 * ($1 - $5) + $3 + $5 + $6)) $((2 * ($2 - $7) + $4 + $7 + $8))
}

# The window manager places the box a moment after it maps, later still on a busy machine: look
# until it stands centred, for a few seconds.
for _ in $(seq 50); do
    sleep 0.2
    main= box=
    for id in $(xdotool search --onlyvisible --name '^Tarvelin$'); do
        if xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
            box=$id
        else
            main=$id
        fi
    done
    [ -n "$main" ] && [ -n "$box" ] || continue
    set -- $(frame_centre "$main") $(frame_centre "$box")
    dx=$(($1 - $3)) dy=$(($2 - $4))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] && break
done
[ -n "$main" ] && [ -n "$box" ] || fail "no main window and error box side by side"
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] ||
    fail "box centred at ($(($3 / 2)), $(($4 / 2))), main window at ($(($1 / 2)), $(($2 / 2)))"

# _MOTIF_WM_HINTS: flags, functions, decorations. Functions 8 and 16 are minimise and maximise,
# decorations 32 and 64 their buttons.
set -- $(xprop -id "$box" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
[ $(($2 & 24)) = 0 ] || fail "the box asks for minimise or maximise (functions $2)"
[ $(($3 & 96)) = 0 ] || fail "the box asks for minimise or maximise buttons (decorations $3)"
echo "error box: passed"
