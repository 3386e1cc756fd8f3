#!/usr/bin/env bash
# Runs a command with a Wine of the build folder's own: a fresh prefix in BUILD/wineprefix and
# the wineserver's socket folder in BUILD/tmp, so that nothing outside the build folder is written
# (no ~/.wine). The wineserver and everything it started end with the command.
#
# Usage: wine_session.sh BUILD COMMAND...
set -euo pipefail
build=$(realpath "$1")
shift

export WINEPREFIX=$build/wineprefix
# The wineserver keeps its socket in a folder of TMPDIR.
export TMPDIR=$build/tmp
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG=-all
if locale -a | grep -qix 'cs_CZ\.utf-\?8'; then
    export LC_ALL=cs_CZ.UTF-8
else
    export LC_ALL=C.UTF-8
fi
rm -rf "$WINEPREFIX" "$TMPDIR"
mkdir -p "$WINEPREFIX" "$TMPDIR"

# A wineserver of our own, kept in the foreground of a child so that its id is known.
wineserver -f -p &
wineserver_pid=$!
end_wine() {
    wineserver -k || true
    wait "$wineserver_pid" || true
}
trap end_wine EXIT

# The first Wine process makes the prefix and starts its services, which would inherit and keep
# open whatever output it has: the command would then wait for them to end.
wine cmd /c exit </dev/null >/dev/null 2>&1

"$@"
if [ -e "$HOME/.wine" ]; then
    echo "Wine wrote outside the build folder: $HOME/.wine" >&2
    exit 1
fi
