# Installs the Debian packages given as arguments that are not installed yet. Quick when they all
# are; otherwise runs apt-get, as root or through sudo. A first argument --no-install-recommends
# goes to apt-get.
install_missing_packages() {
    local options=()
    if [ "${1:-}" = --no-install-recommends ]; then
        options+=("$1")
        shift
    fi
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${options[@]}" "${missing[@]}" >/dev/null
}

BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev libxcb1-dev fonts-liberation
    qt6-translations-l10n doctest-dev)
# What the Linux build's tests run with, beside the build's own packages.
TEST_PACKAGES=(clang libclang-rt-dev e2fsprogs xvfb xauth openbox xdotool wmctrl xclip x11-utils
    x11-xserver-utils imagemagick dpkg-dev desktop-file-utils shared-mime-info libglib2.0-bin acl
    lintian man-db groff-base locales at-spi2-core python3-pyatspi dbus-daemon)
# Wine and the X session's tools, which the Windows program's tests run with.
WINE_TEST_PACKAGES=(wine wine64 fonts-wine xvfb openbox xdotool wmctrl xclip x11-utils
    x11-xserver-utils imagemagick python3 unzip)
# The native Windows build, cross-compiled, and Wine to run its tests; installed without the
# recommended packages, which would bring wine32: this machine's Wine runs the x86_64 build, and
# the i686 build's tests run in a Debian system of their own (scripts/wine_tests.sh).
WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
    "${WINE_TEST_PACKAGES[@]}")
# KDE's window manager with its Breeze title bars, for the scenarios that run under it as well as
# under openbox; without the recommended packages, which bring much of the Plasma desktop.
KWIN_PACKAGES=(kwin-x11 kwin-style-breeze dbus-daemon procps)
# Plasma's Wayland session for the scenarios that run on it: KWin on a virtual screen with
# XWayland, Qt's Wayland platform, and what the tests' own Wayland client is built from.
KWIN_WAYLAND_PACKAGES=(kwin-wayland kwin-style-breeze xwayland plasma-wayland-protocols
    libwayland-dev libwayland-bin qt6-wayland python3-dbus dbus-daemon x11-utils)
# From kwin 6 (Debian 13) on, its shortcuts (Alt+F4 among them) come from a daemon of their own.
KWIN_SHORTCUTS_PACKAGES=(kglobalacceld)
apt-cache show kglobalacceld >/dev/null 2>&1 || KWIN_SHORTCUTS_PACKAGES=()
# GNOME Shell, headless on its Wayland session with XWayland, for the scenarios that run under it,
# and Qt's Wayland plugin, which a user may choose there; without the recommended packages.
GNOME_PACKAGES=(gnome-shell xwayland python3-dbus qt6-wayland xdotool)
