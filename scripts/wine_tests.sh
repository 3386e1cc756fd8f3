#!/usr/bin/env bash
# Builds the Windows program's core and its tests with mingw-w64 for x86_64 (build-win64/) and
# i686 (build-win32/), and runs the x86_64 tests under Wine. The i686 build is only built and
# linked: this machine runs no 32-bit Windows programs; of its tests only those of its zip run,
# which need no Wine.
#
# Wine runs in a fresh prefix inside build-win64/, with its server's files there too, so nothing
# outside the build folders is written (no ~/.wine). The wineserver and everything it started
# end with the script.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing_packages cmake ninja-build doctest-dev
install_missing_packages --no-install-recommends "${WINDOWS_BUILD_PACKAGES[@]}" \
    "${KWIN_PACKAGES[@]}"

for target in x86_64:build-win64 i686:build-win32; do
    cmake -S . -B "${target#*:}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-${target%%:*}.cmake" >/dev/null
    cmake --build "${target#*:}"
done

export WINEPREFIX=$PWD/build-win64/wineprefix
# The wineserver keeps its socket in a folder of TMPDIR.
export TMPDIR=$PWD/build-win64/tmp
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
# open whatever output it has: ctest would then wait for them to end.
wine cmd /c exit </dev/null >/dev/null 2>&1

ctest --test-dir build-win64 --output-on-failure -j2 -LE gnome
ctest --test-dir build-win32 --output-on-failure -L package

if [ -e "$HOME/.wine" ]; then
    echo "Wine wrote outside the build folder: $HOME/.wine" >&2
    exit 1
fi
