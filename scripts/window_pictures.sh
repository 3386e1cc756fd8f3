#!/bin/sh
# Makes a picture of each of the program's three windows, as the real program shows them on an X
# server (Xvfb, with the openbox window manager for the title bars and the focus):
#   docs/main-window.png       the main window with six sample servers
#   docs/settings-dialog.png   "Nastavení serverů", opened with Alt+N
#   docs/about-dialog.png      "O programu Tarvelin", opened with Alt+P
# Tarvelin.exe runs under Wine instead, and its pictures are docs/windows-main-window.png,
# docs/windows-settings-dialog.png and docs/windows-about-dialog.png.
#
#   scripts/window_pictures.sh [program [output-folder]]
#   scripts/window_pictures.sh build-win64/Tarvelin.exe
#
# The program defaults to build/Tarvelin (build it first, for instance with scripts/test.sh, or
# scripts/wine_tests.sh for Tarvelin.exe); the folder defaults to docs/ in the repository. Needs
# Xvfb, openbox, xdotool and ImageMagick, and Wine for Tarvelin.exe; takes a few seconds.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/Tarvelin}")
output=$(realpath "${2:-$root/docs}")
case $program in
*.exe | *.EXE) name_prefix=windows- ;;
*) name_prefix= ;;
esac
[ -f "$program" ] || { echo "window pictures: no program at $program" >&2; exit 1; }
for tool in Xvfb openbox xdotool import ${name_prefix:+wine}; do
    command -v "$tool" >/dev/null || { echo "window pictures: $tool is missing" >&2; exit 1; }
done
mkdir -p "$output"

name="window pictures"
work=$(mktemp -d)
. "$root/scripts/x_session.sh"
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$name_prefix" ] && wineserver -k 2>/dev/null
    stop_x_session
    rm -rf "$work"
}
trap cleanup EXIT

# Openbox draws a minimise and a maximise button on every window, whatever the window asks for.
# Its title layout is therefore set to what each window asks for: icon, title, minimise,
# maximise and close for the main window; title and close box only for the two dialogs.
title_layout() {
    sed "s|<titleLayout>.*</titleLayout>|<titleLayout>$1</titleLayout>|" \
        /etc/xdg/openbox/rc.xml >"$work/rc.xml"
}
title_layout NLIMC
start_x_session "$work/rc.xml"

# Photographs a window with its frame and title bar.
picture() {
    sleep 0.5 # let it paint
    import -window "$1" -frame "$output/$name_prefix$2"
    echo "window pictures: $output/$name_prefix$2"
}

if [ -n "$name_prefix" ]; then
    start_wine
fi

mkdir "$work/game"
printf 'Praha\r\nBrno\r\nOstrava\r\nPlze\362\r\nOlomouc\r\nLiberec\r\n10.0.0.1\r\n10.0.0.2\r\n10.0.0.3\r\n10.0.0.4\r\n10.0.0.5\r\n10.0.0.6\r\n2591\r\n2592\r\n2593\r\n2594\r\n2595\r\n2596\r\n' \
    >"$work/game/login.ini"
if [ -n "$name_prefix" ]; then
    (cd "$work/game" && exec wine "$program" >/dev/null 2>&1 </dev/null) &
else
    (cd "$work/game" && exec "$program") &
fi
program_pid=$!

main=$(wait_shown Tarvelin)
picture "$main" main-window.png

title_layout LC
openbox --reconfigure
sleep 0.3
xdotool windowactivate --sync "$main" key alt+n
settings=$(wait_shown 'Nastavení serverů')
picture "$settings" settings-dialog.png
xdotool windowactivate --sync "$settings" key alt+F4

xdotool windowactivate --sync "$main" key alt+p
about=$(wait_shown 'O programu Tarvelin')
picture "$about" about-dialog.png
xdotool windowactivate --sync "$about" key alt+F4

xdotool windowactivate --sync "$main" key alt+k
wait "$program_pid" || fail "the program ended with exit code $?"
program_pid=
[ ! -e "$work/game/login.cfg" ] || fail "the program wrote login.cfg"
