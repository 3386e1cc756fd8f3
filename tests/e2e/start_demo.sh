#!/bin/sh
# scripts/start.sh without a folder: it writes the demo folder's sample login.ini in
# Windows-1250 and starts the program there. Runs a copy of the scripts with the build and the
# program stubbed out.
#   start_demo.sh SOURCE-FOLDER
set -eu

source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "start demo: $*" >&2; exit 1; }

mkdir -p "$work/root/scripts" "$work/build" "$work/bin"
cp "$source/scripts/start.sh" "$source/scripts/packages.sh" "$work/root/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\npwd >"%s/started-in"\n' "$work" >"$work/build/Tarvelin"
chmod +x "$work/bin/cmake" "$work/build/Tarvelin"

PATH="$work/bin:$PATH" TARVELIN_BUILD_DIR="$work/build" QT_QPA_PLATFORM=offscreen \
    bash "$work/root/scripts/start.sh" || fail "start.sh failed"

[ "$(cat "$work/started-in")" = "$work/root/demo" ] || fail "not started in demo/"
{
    printf 'Praha\nBrno\nOstrava\nPlzeň\nOlomouc\nÚstí\n' | iconv -f UTF-8 -t CP1250
    printf '10.0.0.%d\n' 1 2 3 4 5 6
    printf '2593\n%.0s' 1 2 3 4 5 6
} | sed 's/$/\r/' >"$work/expected"
cmp "$work/expected" "$work/root/demo/login.ini" || fail "the sample login.ini differs"
echo "start demo: passed"
