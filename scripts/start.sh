#!/usr/bin/env bash
# Builds Tarvelin and starts it in a folder: the game client's folder, where login.ini and
# login.cfg live. Without a folder it starts in demo/, which gets a sample login.ini with six
# servers on first use.
#
#   scripts/start.sh [folder]
#
# The build goes to build/ (or $TARVELIN_BUILD_DIR).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVELIN_BUILD_DIR:-$root/build}
source "$root/scripts/packages.sh"

if [ $# -gt 0 ]; then
    folder=$(cd "$1" 2>/dev/null && pwd) || { echo "start.sh: no such folder: $1" >&2; exit 1; }
else
    folder=$root/demo
    if [ ! -f "$folder/login.ini" ]; then
        mkdir -p "$folder"
        # Six servers, 18 lines with CR LF; "Plzeň" and "Ústí" in Windows-1250.
        printf 'Praha\r\nBrno\r\nOstrava\r\nPlze\362\r\nOlomouc\r\n\332st\355\r\n' >"$folder/login.ini"
        printf '10.0.0.%d\r\n' 1 2 3 4 5 6 >>"$folder/login.ini"
        printf '2593\r\n%.0s' 1 2 3 4 5 6 >>"$folder/login.ini"
    fi
fi

install_missing_packages "${BUILD_PACKAGES[@]}"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target tarvelin >/dev/null

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "start.sh: no display to show Tarvelin on; start it under a virtual display instead: xvfb-run -a $0 $*" >&2
    exit 1
fi
cd "$folder"
exec "$build/Tarvelin"
