#!/bin/sh
# Shows the real program on a real X server (Xvfb with the openbox window manager, which gives
# windows the keyboard focus) and drives it with xdotool:
#   1. login.ini present: the window appears with its captions; Enter presses the first server
#      button, which writes login.cfg and ends the program with exit code 0;
#   2. the program file renamed SWITCHER.EXE and no login.ini: one error box titled "Switcher";
#      after OK, Alt+K ends the program with exit code 0 and login.cfg is not written.
set -eu

program=$1
name="xvfb smoke"
work=$(mktemp -d)
. "$(dirname "$0")/../../scripts/x_session.sh"
. "$(dirname "$0")/scenario_steps.sh"
trap 'stop_x_session; rm -rf "$work"' EXIT
start_x_session

# 1. A normal switch.
mkdir "$work/game"
printf "$SERVERS" >"$work/game/login.ini"
(cd "$work/game" && "$program"; echo $? >"$work/rc1") &
window=$(wait_shown Tarvelin)
sleep 0.5
size=$(size_of "$window")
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
box=$(wait_shown Switcher)
sleep 0.3
xdotool key Return
sleep 0.5
[ "$(xdotool search --onlyvisible --name '^Switcher$' 2>/dev/null | wc -l)" = 0 ] || fail "a second error box"
main=$(wait_shown Tarvelin)
xdotool windowactivate --sync "$main" key alt+k
for _ in $(seq 50); do [ -f "$work/rc2" ] && break; sleep 0.1; done
[ "$(cat "$work/rc2" 2>/dev/null)" = 0 ] || fail "exit code after Konec: $(cat "$work/rc2" 2>/dev/null)"
[ ! -e "$work/empty/login.cfg" ] || fail "Konec wrote login.cfg"
echo "xvfb smoke: passed"
