#!/bin/sh
# Shows the real program on a real X server (Xvfb with the openbox window manager, which gives
# windows the keyboard focus) and drives it with xdotool:
#   1. login.ini present: the window appears with its captions; Enter presses the first server
#      button, which writes login.cfg and ends the program with exit code 0;
#   2. the program file renamed SWITCHER.EXE and no login.ini: one error box titled "Switcher";
#      after OK, Alt+K ends the program with exit code 0 and login.cfg is not written.
set -eu

program=$1
work=$(mktemp -d)
trap 'kill $wm_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT

display=:$((50 + $$ % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 0.5

fail() { echo "xvfb smoke: $*" >&2; exit 1; }

# Waits for a visible window with the given title; prints its id.
wait_window() {
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no window \"$1\""
}

# 1. A normal switch.
mkdir "$work/game"
printf 'Praha\r\nBrno\r\nOstrava\r\nPlzen\r\nOlomouc\r\nLiberec\r\n10.0.0.1\r\n10.0.0.2\r\n10.0.0.3\r\n10.0.0.4\r\n10.0.0.5\r\n10.0.0.6\r\n2591\r\n2592\r\n2593\r\n2594\r\n2595\r\n2596\r\n' >"$work/game/login.ini"
(cd "$work/game" && "$program"; echo $? >"$work/rc1") &
window=$(wait_window Tarvelin)
sleep 0.5
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
width=${size%x*}
[ "$width" = 322 ] || fail "main window is $size wide, not 322"
xdotool key Return
for _ in $(seq 50); do [ -f "$work/rc1" ] && break; sleep 0.1; done
[ "$(cat "$work/rc1" 2>/dev/null)" = 0 ] || fail "exit code after a server button: $(cat "$work/rc1" 2>/dev/null)"
printf ';Nastaveni pro server:Praha\r\nLoginServer=10.0.0.1,2591\r\n' >"$work/expected"
cmp "$work/expected" "$work/game/login.cfg" || fail "login.cfg differs"

# 2. A renamed program file, no login.ini.
mkdir "$work/empty"
cp "$program" "$work/SWITCHER.EXE"
(cd "$work/empty" && "$work/SWITCHER.EXE"; echo $? >"$work/rc2") &
box=$(wait_window Switcher)
sleep 0.3
xdotool key Return
sleep 0.5
[ "$(xdotool search --onlyvisible --name '^Switcher$' 2>/dev/null | wc -l)" = 0 ] || fail "a second error box"
main=$(wait_window Tarvelin)
xdotool windowactivate --sync "$main" key alt+k
for _ in $(seq 50); do [ -f "$work/rc2" ] && break; sleep 0.1; done
[ "$(cat "$work/rc2" 2>/dev/null)" = 0 ] || fail "exit code after Konec: $(cat "$work/rc2" 2>/dev/null)"
[ ! -e "$work/empty/login.cfg" ] || fail "Konec wrote login.cfg"
echo "xvfb smoke: passed"
