#!/usr/bin/env bash
# Builds Tarvelin and runs every test: once as built for use, then again with AddressSanitizer and
# UBSan, together with the fuzzer of the server list loader; then the Windows build's tests under
# Wine, and the Linux tests once more as built on Debian 13.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
install_missing_packages --no-install-recommends "${KWIN_PACKAGES[@]}" \
    "${KWIN_SHORTCUTS_PACKAGES[@]}"
install_missing_packages --no-install-recommends "${KWIN_WAYLAND_PACKAGES[@]}" \
    "${GNOME_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j2

CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVELIN_SANITIZE=ON -DTARVELIN_FUZZ=ON >/dev/null
cmake --build build-asan
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp ctest --test-dir build-asan --output-on-failure -j2

scripts/wine_tests.sh
scripts/trixie_tests.sh
