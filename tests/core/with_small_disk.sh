#!/bin/sh
# Runs a Windows test program under Wine with TARVELIN_SMALL_DISK naming, in Windows form, the
# folder of a small file system mounted for it: a disk that the test can fill for real. Where
# mounts are not allowed, the program runs without it and the test says it was skipped.
#
#   with_small_disk.sh wine-command... test-program [arguments]
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tarvelin-disk-XXXXXX")
if mount -t tmpfs -o size=256k tmpfs "$folder" 2>/dev/null; then
    trap 'umount "$folder"; rmdir "$folder"' EXIT
    # Wine's drive Z: is the root of the Linux file system.
    TARVELIN_SMALL_DISK="Z:$(printf '%s' "$folder" | tr / '\\')"
    export TARVELIN_SMALL_DISK
else
    trap 'rmdir "$folder"' EXIT
fi
"$@"
