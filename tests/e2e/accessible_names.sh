#!/bin/sh
# Runs accessible_names.py on the real program: on a virtual X display with openbox, in a session
# bus of its own, which starts the accessibility bus (at-spi2-core) when the test first asks for
# it. The accessibility bus keeps its socket in XDG_RUNTIME_DIR, the scratch folder.
#   accessible_names.sh PROGRAM PYTHON
set -eu

program=$1
python=$2
name="accessible names"
work=$(mktemp -d)
. "$(dirname "$0")/../../scripts/x_session.sh"
trap 'stop_x_session; rm -rf "$work"' EXIT
start_x_session
dbus-run-session -- "$python" "$(dirname "$0")/accessible_names.py" "$program" "$work"
