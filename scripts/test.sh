#!/usr/bin/env bash
# Builds Tarvelin and runs every test: once as built for use, then again with AddressSanitizer and
# UBSan, together with the fuzzer of the server list loader; then the Windows build's tests under
# Wine. The scenarios on GNOME Shell (label gnome) run by themselves for now:
# ctest --test-dir build -L gnome, and the same in build-win64 with scripts/wine_tests.sh's Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-dev e2fsprogs \
    xvfb xauth openbox xdotool wmctrl xclip x11-utils x11-xserver-utils imagemagick dpkg-dev \
    desktop-file-utils shared-mime-info \
    libglib2.0-bin acl lintian man-db groff-base locales \
    at-spi2-core python3-pyatspi dbus-daemon
install_missing_packages --no-install-recommends "${KWIN_PACKAGES[@]}"
install_missing_packages --no-install-recommends "${GNOME_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j2 -LE gnome

CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVELIN_SANITIZE=ON -DTARVELIN_FUZZ=ON >/dev/null
cmake --build build-asan
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp ctest --test-dir build-asan --output-on-failure -j2 \
    -LE gnome

scripts/wine_tests.sh
