#!/bin/sh
# Runs a Windows test program under Wine on a virtual X display of its own, for a test that makes
# windows: without a display, Wine makes none.
#
# Usage: on_display.sh PROGRAM.EXE
#   Wine runs in $WINEPREFIX (a scratch prefix when it is not set).
set -eu

program=$(readlink -f "$1")
name=$(basename "$program")
work=$(mktemp -d)
. "$(dirname "$0")/../../scripts/x_session.sh"

trap end_wine_session EXIT
start_x_server
start_wine

wine "$program" </dev/null
