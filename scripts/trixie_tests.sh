#!/usr/bin/env bash
# Builds Tarvelin with Debian 13's compilers and Qt and runs its Linux tests there, in a Debian 13
# system made for them in build-chroot/trixie, with the packages that the test command installs
# (so their names are checked there too). The build folder is build-trixie/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing_packages debootstrap

scripts/chroot.sh make build-chroot/trixie trixie amd64 "${BUILD_PACKAGES[@]}" \
    "${TEST_PACKAGES[@]}" "${KWIN_PACKAGES[@]}" kglobalacceld "${KWIN_WAYLAND_PACKAGES[@]}" \
    "${GNOME_PACKAGES[@]}"
scripts/chroot.sh run build-chroot/trixie bash -euc '
    cmake -S . -B build-trixie -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build-trixie
    ctest --test-dir build-trixie --output-on-failure -j2
'
