#!/usr/bin/env bash
# Debian systems of other releases and architectures for the tests, each in a folder of the build.
#
# Usage: chroot.sh make DIR SUITE ARCHS PACKAGES...
#   Makes a minimal Debian SUITE in DIR (the host's architecture, the others of the comma-separated
#   ARCHS added) from Debian's mirror, with the suite's updates and security fixes, and
#   installs the PACKAGES it lacks, without their recommendations. A DIR made before is kept, so
#   several test suites share one system and each adds what it needs.
#        chroot.sh run DIR COMMAND...
#   Runs COMMAND in DIR as root, in the source tree (bound at its own path), with a clean
#   environment. Its mounts, processes and network are its own: they all end with it, and its X
#   servers' display numbers are nobody else's.
set -euo pipefail
# debootstrap, the namespaces and chroot take root.
[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"
source="$(cd "$(dirname "$0")/.." && pwd)"
mirror=http://deb.debian.org/debian

# Runs "$@" in DIR ($1) in mount and process namespaces of its own, with more of unshare's options
# in $namespaces.
enter() {
    local dir=$1
    shift
    unshare --mount --propagation private --pid --fork "${namespaces[@]}" -- bash -euc '
        dir=$1 source=$2
        shift 2
        # A root that is a mount point, in which the commands can make mount namespaces too.
        mount --bind "$dir" "$dir"
        mount -t proc proc "$dir/proc"
        mount -t sysfs sysfs "$dir/sys"
        mount --rbind /dev "$dir/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$dir/dev/shm"
        mkdir -p "$dir$source"
        mount --bind "$source" "$dir$source"
        exec chroot "$dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
            TERM="${TERM:-dumb}" DEBIAN_FRONTEND=noninteractive sh -c "cd \"\$0\" && exec \"\$@\"" \
            "$source" "$@"
    ' enter "$dir" "$source" "$@"
}

# Runs "$@" with its output in $log, shown only when it fails.
logged() {
    "$@" >"$log" 2>&1 || {
        tail -n 20 "$log" >&2
        echo "$0: failed: $*" >&2
        exit 1
    }
}

make_system() {
    local dir suite=$2 archs=$3
    dir=$(realpath -m "$1")
    log=$dir.log
    shift 3
    namespaces=()
    if [ ! -e "$dir/.complete" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        logged debootstrap --variant=minbase "$suite" "$dir" "$mirror"
        cat >"$dir/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
EOF
        # No package's installation starts a service.
        printf '#!/bin/sh\nexit 101\n' >"$dir/usr/sbin/policy-rc.d"
        chmod 755 "$dir/usr/sbin/policy-rc.d"
        logged enter "$dir" apt-get update
        logged enter "$dir" apt-get upgrade -y
        touch "$dir/.complete"
    fi
    local arch
    for arch in ${archs//,/ }; do
        if [ "$arch" != "$(enter "$dir" dpkg --print-architecture)" ] &&
            ! enter "$dir" dpkg --print-foreign-architectures | grep -qx "$arch"; then
            enter "$dir" dpkg --add-architecture "$arch"
            logged enter "$dir" apt-get update
        fi
    done
    local missing=() package
    for package; do
        enter "$dir" dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
            grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] ||
        logged enter "$dir" apt-get install -y --no-install-recommends "${missing[@]}"
}

case ${1:-} in
make)
    [ $# -ge 4 ] || { echo "usage: $0 make DIR SUITE ARCHS PACKAGES..." >&2; exit 2; }
    shift
    make_system "$@"
    ;;
run)
    [ $# -ge 3 ] || { echo "usage: $0 run DIR COMMAND..." >&2; exit 2; }
    [ -e "$2/.complete" ] || { echo "$0: no system made in $2" >&2; exit 1; }
    dir=$(realpath "$2")
    shift 2
    namespaces=(--net --ipc)
    enter "$dir" "$@"
    ;;
*)
    echo "usage: $0 make DIR SUITE ARCHS PACKAGES... | run DIR COMMAND..." >&2
    exit 2
    ;;
esac
