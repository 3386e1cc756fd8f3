#!/bin/sh
# Runs a Windows test program under Wine with the umask given, in a prefix and with a wineserver
# of its own: the wineserver makes the files, with its umask, so the shared one cannot serve.
#
#   with_umask.sh umask wine test-program [arguments]
set -u
mask=$1
wine=$2
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvelin-umask-XXXXXX")
WINEPREFIX=$work/prefix WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
mkdir "$WINEPREFIX"
trap 'wineserver -k; rm -rf "$work"' EXIT
umask "$mask"
# The first Wine process makes the prefix; its services would keep the test's output open.
"$wine" cmd /c exit </dev/null >/dev/null 2>&1
"$wine" "$@"
