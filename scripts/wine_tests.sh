#!/usr/bin/env bash
# Builds the Windows program's core and its tests with mingw-w64 for x86_64 (build-win64/) and
# i686 (build-win32/), and runs them under Wine: the x86_64 tests under this machine's Wine, the
# i686 tests under the 32-bit Wine of a Debian 12 system made for them in build-chroot/bookworm,
# since this machine's Wine stays 64-bit only. Each build's Wine runs in a fresh prefix of its own
# (scripts/wine_session.sh). The checks of the i686 zip and of its imports use this machine's
# mingw-w64 tools, so they run here.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing_packages cmake ninja-build doctest-dev
install_missing_packages --no-install-recommends "${WINDOWS_BUILD_PACKAGES[@]}" \
    "${KWIN_PACKAGES[@]}" "${KWIN_SHORTCUTS_PACKAGES[@]}" "${KWIN_WAYLAND_PACKAGES[@]}" \
    "${GNOME_PACKAGES[@]}"

for target in x86_64:build-win64 i686:build-win32; do
    cmake -S . -B "${target#*:}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-${target%%:*}.cmake" >/dev/null
    cmake --build "${target#*:}"
done

scripts/wine_session.sh build-win64 ctest --test-dir build-win64 --output-on-failure -j2
# Each scenario's Wine prefix takes over a gigabyte, and the i686 run makes its own.
rm -rf build-win64/wineprefix*

install_missing_packages debootstrap
scripts/chroot.sh make build-chroot/bookworm bookworm amd64,i386 "${WINE_TEST_PACKAGES[@]}" wine32 \
    "${KWIN_PACKAGES[@]}" fonts-liberation cmake e2fsprogs
scripts/chroot.sh run build-chroot/bookworm scripts/wine_session.sh build-win32 \
    ctest --test-dir build-win32 --output-on-failure -j2 -LE 'package|gnome|compositor'
ctest --test-dir build-win32 --output-on-failure -L package
