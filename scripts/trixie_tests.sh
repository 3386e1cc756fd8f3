#!/usr/bin/env bash
# Builds Tarvelin with Debian 13's compilers and Qt and runs its Linux tests there, then builds the
# x86_64 Windows program with Debian 13's mingw-w64 and runs its tests under Debian 13's Wine 10,
# in a Debian 13 system made for them in build-chroot/trixie, with the packages that the test
# command installs (so their names are checked there too). The build folders are build-trixie/
# and build-trixie-win64/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing_packages debootstrap

scripts/chroot.sh make build-chroot/trixie trixie amd64 "${BUILD_PACKAGES[@]}" \
    "${TEST_PACKAGES[@]}" "${KWIN_PACKAGES[@]}" kglobalacceld "${KWIN_WAYLAND_PACKAGES[@]}" \
    "${GNOME_PACKAGES[@]}" "${WINDOWS_BUILD_PACKAGES[@]}"
scripts/chroot.sh run build-chroot/trixie bash -euc '
    cmake -S . -B build-trixie -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build-trixie
    ctest --test-dir build-trixie --output-on-failure -j2
    cmake -S . -B build-trixie-win64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake >/dev/null
    cmake --build build-trixie-win64
    scripts/wine_session.sh build-trixie-win64 ctest --test-dir build-trixie-win64 \
        --output-on-failure -j2
    rm -rf build-trixie-win64/wineprefix*
'
