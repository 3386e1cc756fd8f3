# The steps of the scenarios that drive the real program, shared by the scripts that source this
# after scripts/x_session.sh. They set $work (a scratch folder) and $scenario (for messages).

# A server list with six plain names.
SERVERS='Praha\r\nBrno\r\nOstrava\r\nPlzen\r\nOlomouc\r\nLiberec\r\n10.0.0.1\r\n10.0.0.2\r\n10.0.0.3\r\n10.0.0.4\r\n10.0.0.5\r\n10.0.0.6\r\n2591\r\n2592\r\n2593\r\n2594\r\n2595\r\n2596\r\n'

# Waits for the program started in folder $1 to end; fails unless its exit code is $2.
ends_with() {
    for _ in $(seq 150); do [ -s "$1.rc" ] && break; sleep 0.1; done
    [ "$(cat "$1.rc" 2>/dev/null)" = "$2" ] ||
        fail "$scenario: exit code $(cat "$1.rc" 2>/dev/null || echo none), not $2"
}

# Fails unless file $1 holds the bytes of the printf format $2.
holds() {
    printf "$2" >"$work/expected"
    cmp -s "$work/expected" "$1" || fail "$scenario: $(basename "$1") differs: $(od -c "$1" 2>&1 | head -n 5)"
}

key() {
    xdotool key --delay 80 "$@"
    sleep 0.2
}

# Waits (a minute at most) until every window given after $1 has the map state $1 (IsViewable or
# IsUnMapped).
all_mapped() {
    state=$1
    shift
    for _ in $(seq 600); do
        left=
        for id in "$@"; do
            xwininfo -id "$id" | grep -q "Map State: $state" || left="$left $id"
        done
        [ -z "$left" ] && return 0
        sleep 0.1
    done
    fail "$scenario: windows$left are not $state"
}

# Starts the program file $2 ($program when not given) in the folder $1, which it creates, under
# Wine when $windows is set; its exit code goes to $1.rc.
start_in() {
    mkdir -p "$1"
    rm -f "$1.rc"
    (
        cd "$1"
        code=0
        ${windows:+wine} "${2:-$program}" >/dev/null 2>&1 </dev/null || code=$?
        echo $code >"$1.rc"
    ) &
}

# The title that the window manager shows for window $1: its _NET_WM_VISIBLE_NAME, which a window
# manager sets where it shows a title of its own making (kwin numbers windows of one title,
# "Tarvelin <2>"), otherwise the window's _NET_WM_NAME.
shown_title() {
    for property in _NET_WM_VISIBLE_NAME _NET_WM_NAME; do
        shown=$(xprop -id "$1" "$property" | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')
        [ -n "$shown" ] && break
    done
    printf '%s\n' "$shown"
}

# The windows that the window manager lists with a taskbar entry (all but those in
# _NET_WM_STATE_SKIP_TASKBAR), minimised ones too, one id a line.
taskbar_entries() {
    for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
        xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || printf '%d\n' "$id"
    done
}
