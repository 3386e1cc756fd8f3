#!/bin/sh
# Runs an AT-SPI test script on the real program: on a virtual X display with openbox, in a session
# bus of its own, which starts the accessibility bus (at-spi2-core) when the script first asks for
# it. The accessibility bus keeps its socket in XDG_RUNTIME_DIR, the scratch folder.
#   atspi_session.sh PROGRAM PYTHON SCRIPT
set -eu

program=$1
python=$2
script=$3
name=$(basename "$script" .py)
work=$(mktemp -d)
. "$(dirname "$0")/../../scripts/x_session.sh"
trap 'stop_x_session; rm -rf "$work"' EXIT
start_x_session
dbus-run-session -- "$python" "$script" "$program" "$work"
