#!/bin/sh
# Start-up of Tarvelin against the bare Qt window (bench_startup) on a virtual X display (Xvfb with
# openbox), twice: as a player without a screen reader starts it, and with the accessibility bus
# on (at-spi2-core, in a session bus of its own) and Qt's bridge to it enabled, as a screen reader
# has it, where every window that shows is announced on the bus.
#
#   bench/startup_accessibility.sh [rounds]     (default 20; after a build into build/)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
rounds=${1:-20}
[ -f "$build/CMakeCache.txt" ] || { echo "startup accessibility: no build in $build" >&2; exit 1; }
cmake --build "$build" --target bench_startup >/dev/null

name="startup accessibility"
work=$(mktemp -d)
. "$root/scripts/x_session.sh"
trap 'stop_x_session; rm -rf "$work"' EXIT
start_x_session
export QT_QPA_PLATFORM=xcb

echo "without a screen reader"
"$build/bench/bench_startup" "$rounds" | sed 's/^/  /'
echo "with the accessibility bus on"
# The session bus starts the accessibility bus when it is first asked for its address; its
# registry daemon greets on the output.
dbus-run-session -- sh -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null &&
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$0" "$1"' "$build/bench/bench_startup" "$rounds" \
    2>/dev/null | sed '/^SpiRegistry daemon is running/d; s/^/  /'
