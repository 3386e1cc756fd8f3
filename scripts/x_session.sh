# A virtual X display with a window manager, which gives windows their title bars and the
# keyboard focus as on a desktop: openbox, or KDE's kwin_x11 (start_kwin). Sourced by scripts
# that show the real program; they set $work (a scratch folder) and $name (for messages) first,
# and call stop_x_session on exit.

fail() { echo "$name: $*" >&2; exit 1; }

# Starts Xvfb and openbox (with the openbox configuration given, if any).
start_x_session() {
    start_x_server
    start_window_manager "$@"
}

# Starts Xvfb alone: windows shown before a window manager runs stand unframed where their
# programs put them.
start_x_server() {
    # Xvfb picks a free display number itself and writes it down, so sessions started at the same
    # time never take the same display. Without -noreset it starts afresh whenever its last client
    # leaves, and refuses the clients that come meanwhile: the first after the check below.
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    number=$(cat "$work/display")
    [ -n "$number" ] || fail "Xvfb did not start"
    export DISPLAY=:$number
    export XDG_RUNTIME_DIR=$work
    unset QT_QPA_PLATFORM
    for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}

# Starts openbox on the display of start_x_server (with the openbox configuration given, if any);
# it frames the windows already shown as well. Returns once it manages the screen.
start_window_manager() {
    openbox ${1:+--config-file "$1"} >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        managed && return 0
        sleep 0.1
    done
    fail "openbox does not manage the screen"
}

# Whether a window manager manages the screen: it names its check window on the root window once
# it has taken over the requests to map windows, so that no window maps past it.
managed() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts KDE's window manager on the display of start_x_server, as Plasma desktops and the desktop
# mode of gaming handhelds run it: kwin_x11 with Breeze title bars and compositing off, in a session
# bus and a configuration of its own. Returns once it manages the screen.
start_kwin() {
    mkdir -p "$work/kwin"
    printf '[org.kde.kdecoration2]\nlibrary=org.kde.breeze\ntheme=Breeze\n' >"$work/kwin/kwinrc"
    # kwin 6 leaves its shortcuts (Alt+F4 among them) to the shortcut daemon, which Plasma starts
    # on the session bus beside it; kwin 5 has none and keeps them itself. The daemon ends with
    # the X server.
    shortcuts=$(ls /usr/lib/*/libexec/kglobalacceld 2>/dev/null | head -n 1)
    XDG_CONFIG_HOME=$work/kwin KWIN_COMPOSE=N dbus-run-session -- \
        sh -c '[ -z "$0" ] || "$0" & exec kwin_x11' "$shortcuts" >"$work/kwin.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        kwin_pid=$(pgrep -P "$wm_pid" -x kwin_x11 || true)
        [ -n "$kwin_pid" ] && managed && return 0
        sleep 0.1
    done
    fail "kwin does not manage the screen"
}

# Puts the characters named (X keysyms) on keys of their own that the keyboard leaves free, before
# the program starts. xdotool types a character that the keyboard lacks on a key that it maps to it
# for that one keystroke, and a program that reads the keyboard's new map late takes the key for
# another character.
bind_keys() {
    for symbol; do
        code=$(xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2; exit }')
        [ -n "$code" ] || fail "no free key for $symbol"
        xmodmap -e "keycode $code = $symbol"
    done
}

# Starts a Wine session for Windows programs: a prefix of its own ($WINEPREFIX, or one in the
# scratch folder), its server, and one first process, which makes the prefix and starts the
# services with all their output to /dev/null so that nobody waits for them.
start_wine() {
    under_wine=1
    export WINEPREFIX=${WINEPREFIX:-$work/wineprefix} WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    mkdir -p "$WINEPREFIX"
    wineserver -p >/dev/null 2>&1 </dev/null
    wine cmd /c exit >/dev/null 2>&1 </dev/null
}

stop_x_session() {
    # kwin's session bus ends with kwin, once the bus's runner sees it go.
    if [ -n "${kwin_pid:-}" ]; then
        kill "$kwin_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
        kwin_pid=
    fi
    kill ${wm_pid:-} ${xvfb_pid:-} 2>/dev/null || true
}

# The end of a script that ran Windows programs: Wine's server and all it started, the X session,
# the scratch folder.
end_wine_session() {
    wineserver -k 2>/dev/null
    stop_x_session
    rm -rf "$work"
}

# The size of window $1 as WIDTHxHEIGHT.
size_of() {
    xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: //p'
}

# The visible windows with the given title that the user can see: a window that only carries a
# taskbar button is no bigger than a pixel.
shown() {
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        size=$(size_of "$id")
        [ "${size%x*}" -gt 1 ] 2>/dev/null && echo "$id"
    done
    return 0
}

# Waits for a window with the title $1 to be shown; prints its id.
wait_shown() {
    for _ in $(seq 300); do
        id=$(shown "$1" | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no window \"$1\""
}

# Waits (a minute at most) for a window with the title $1, other than the window $2 if given, to be
# shown and to take the keys; prints its id. Three must agree: the window manager names it active
# (_NET_ACTIVE_WINDOW, which openbox leaves naming a window that has gone, whose id the X server
# then gives the next program's window), the X server gives it the input focus, and under Wine it
# is Wine's foreground window, to which Wine passes the keys: Wine follows the window manager only
# once the program has read its word.
active_window() {
    for _ in $(seq 600); do
        id=$(xdotool getactivewindow 2>/dev/null || true)
        if [ -n "$id" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] &&
            shown "$1" | grep -vx "${2:-none}" | grep -qx "$id" && takes_keys "$id"; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    fail "${scenario:+$scenario: }no active window \"$1\""
}

# Whether Wine's foreground window is the X window $1; always true outside Wine. The scripts that
# wait for windows of a program under Wine set $foreground to foreground_window.exe.
takes_keys() {
    [ -n "${under_wine:-}" ] || return 0
    [ -n "${foreground:-}" ] || fail "no foreground_window.exe to ask for Wine's foreground window"
    [ "$(wine "$foreground" x11 2>/dev/null | tr -d '\r')" = "$1" ]
}
