#!/bin/sh
# The Windows program's benchmarks, on the x86_64 build in build-win64/ (scripts/wine_tests.sh
# makes it):
#   - the size of Tarvelin.exe as built and as shipped (stripped, as in the zip), and the DLLs it
#     imports;
#   - start-up until the main window shows its captions, against a bare Win32 window, against
#     the same window with Tarvelin's manifest and against bare windows and controls like the main
#     window's, under Wine on a virtual X display (Xvfb with openbox);
#   - the settings dialog's first opening with six 1 MB names against LoadServerTable of the same
#     file, with its steps and a bare Win32 dialog of the same controls, its idle processor time
#     and a key typed into a long name (bench_settings_win32.exe, with a third of the rounds: each
#     is a process of its own);
#   - bench_core: loads and saves of the server list against plain baselines, under Wine.
#
#   bench/windows_bench.sh [rounds]     (default 20)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-win64
rounds=${1:-20}
[ -f "$build/CMakeCache.txt" ] || { echo "windows bench: no build in $build; run scripts/wine_tests.sh first" >&2; exit 1; }
# Wine's prefix and its server's socket folder stay inside the build folder: the latter in the
# /tmp that a Wine session of the build's own has.
[ "${TARVELIN_WINE_SESSION:-}" = "$build" ] ||
    exec "$root/scripts/wine_session.sh" "$build" "$0" "$@"
cmake --build "$build" --target tarvelin bench_bare_window_win32 bench_bare_window_styled_win32 \
    bench_bare_main_window_win32 bench_startup_win32 bench_settings_win32 bench_core >/dev/null

objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$build/CMakeCache.txt")
strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")
name="windows bench"
export WINEPREFIX=$build/wineprefix-bench
work=$(mktemp -d)
. "$root/scripts/x_session.sh"
finish() {
    wineserver -k 2>/dev/null || true
    stop_x_session
    rm -rf "$work"
}
trap finish EXIT

# All four start as shipped, without their debug information.
"$strip" -o "$work/Tarvelin.exe" "$build/Tarvelin.exe"
"$strip" -o "$work/bare_window.exe" "$build/bench/bench_bare_window_win32.exe"
"$strip" -o "$work/styled_window.exe" "$build/bench/bench_bare_window_styled_win32.exe"
"$strip" -o "$work/main_window.exe" "$build/bench/bench_bare_main_window_win32.exe"
kb() { echo $((($(stat -c %s "$1") + 1023) / 1024)); }
shipped=$(kb "$work/Tarvelin.exe")
echo "Tarvelin.exe size"
echo "  as built, with debug information  $(kb "$build/Tarvelin.exe") KB"
echo "  as shipped, stripped              $shipped KB (target <= 1024 KB, $([ "$shipped" -le 1024 ] && echo met || echo MISSED))"
sh "$root/packaging/windows/system_dlls.sh" "$objdump" "$build/Tarvelin.exe" | sed "s|^$build/||"

start_x_session
start_wine
wine "$build/bench/bench_startup_win32.exe" "$(winepath -w "$work/Tarvelin.exe")" \
    "$(winepath -w "$work/bare_window.exe")" "$(winepath -w "$work/styled_window.exe")" \
    "$(winepath -w "$work/main_window.exe")" "$rounds" \
    </dev/null
wine "$build/bench/bench_settings_win32.exe" $(((rounds + 2) / 3)) </dev/null
echo "bench_core"
wine "$build/bench/bench_core.exe" </dev/null | sed 's/^/  /'
