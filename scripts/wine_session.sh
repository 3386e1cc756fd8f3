#!/usr/bin/env bash
# Runs a command with a Wine of the build folder's own: a fresh prefix in BUILD/wineprefix, and
# the command in a mount namespace of its own whose /tmp is BUILD/tmp, so that nothing outside the
# build folder is written (no ~/.wine) and no other run's wineserver is reached. The wineserver and
# everything it started end with the command.
#
# Usage: wine_session.sh BUILD COMMAND...
set -euo pipefail
build=$(realpath "$1")
shift

# Debian's Wine keeps its server's socket folder in TMPDIR or /tmp, but from Wine 10 on it aborts
# whenever TMPDIR is set: the folder is moved by giving the session a /tmp of its own instead.
unset TMPDIR
if [ "${TARVELIN_WINE_SESSION:-}" != "$build" ]; then
    rm -rf "$build/wineprefix" "$build/tmp"
    mkdir -p "$build/wineprefix"
    mkdir -m 1777 "$build/tmp"
    TARVELIN_WINE_SESSION=$build exec unshare --mount --propagation private "$0" "$build" "$@"
fi
# The source tree, with the build folders, may lie in /tmp (a clone there): it stays in its place.
source=$(realpath "$(dirname "$0")/..")
if [[ $source == /tmp/* ]]; then
    mkdir -p "$build/tmp${source#/tmp}"
    mount --bind "$source" "$build/tmp${source#/tmp}"
fi
mount --rbind "$build/tmp" /tmp

export WINEPREFIX=$build/wineprefix
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG=-all
if locale -a | grep -qix 'cs_CZ\.utf-\?8'; then
    export LC_ALL=cs_CZ.UTF-8
else
    export LC_ALL=C.UTF-8
fi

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
