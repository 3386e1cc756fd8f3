#!/bin/sh
# Builds Tarvelin and starts it in a folder: the game client's folder, where login.ini and
# login.cfg live. Without a folder it starts in demo/, which gets a sample login.ini with six
# servers on first use.
#
#   scripts/start.sh [folder]
#
# The build goes to build/ (or $TARVELIN_BUILD_DIR).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVELIN_BUILD_DIR:-$root/build}

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "start.sh: no display found; to run Tarvelin without a screen, start it under a virtual display: xvfb-run -a $0 ${1:-}" >&2
    exit 1
fi

if [ $# -gt 0 ]; then
    folder=$1
    [ -d "$folder" ] || { echo "start.sh: no such folder: $folder" >&2; exit 1; }
else
    folder=$root/demo
    if [ ! -f "$folder/login.ini" ]; then
        mkdir -p "$folder"
        # Six servers, 18 lines with CR LF; "Plzeň" and "Ústí" in Windows-1250.
        printf 'Praha\r\nBrno\r\nOstrava\r\nPlze\362\r\nOlomouc\r\n\334st\355\r\n' >"$folder/login.ini"
        printf '10.0.0.%d\r\n' 1 2 3 4 5 6 >>"$folder/login.ini"
        printf '2593\r\n%.0s' 1 2 3 4 5 6 >>"$folder/login.ini"
    fi
fi

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target tarvelin -j"$(nproc)" >/dev/null
cd "$folder"
exec "$build/Tarvelin"
