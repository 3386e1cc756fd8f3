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
# The native Windows build, cross-compiled, and Wine to run its tests; installed without the
# recommended packages, which would bring wine32: the i686 build is only linked, not run.
WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 fonts-wine
    xvfb openbox xdotool wmctrl xclip x11-utils x11-xserver-utils imagemagick python3 unzip)
# KDE's window manager with its Breeze title bars, for the scenarios that run under it as well as
# under openbox; without the recommended packages, which bring much of the Plasma desktop.
KWIN_PACKAGES=(kwin-x11 kwin-style-breeze dbus-daemon procps)
# GNOME Shell, headless on its Wayland session with XWayland, for the scenarios that run under it,
# and Qt's Wayland plugin, which a user may choose there; without the recommended packages.
GNOME_PACKAGES=(gnome-shell xwayland python3-dbus qt6-wayland xdotool)
