#!/usr/bin/env python3
"""Watches a file that another program replaces, as a player's game client would find it.

Usage: watch_file.py FILE HEAD TAIL STOP

Until the file STOP exists, looks up FILE as often as it can and reads it whole every few
milliseconds. Every read must give content that ends with the bytes of the file TAIL and, before
them, bytes that match the regular expression HEAD whole. At the end prints what it saw and exits
with 1 if FILE was ever missing or held anything else.
"""

import os
import re
import sys
import time


def main():
    path, head, tail_path, stop = sys.argv[1:5]
    head = re.compile(head.encode("latin-1"))
    with open(tail_path, "rb") as tail_file:
        tail = tail_file.read()
    lookups = reads = 0
    missing = []
    wrong = []
    next_read = 0.0
    while not os.path.exists(stop):
        lookups += 1
        now = time.monotonic()
        try:
            if now < next_read:
                os.stat(path)
                continue
            with open(path, "rb") as file:
                content = file.read()
        except FileNotFoundError:
            missing.append(now)
            continue
        reads += 1
        next_read = now + 0.002
        if not (content.endswith(tail) and head.fullmatch(content[: len(content) - len(tail)])):
            wrong.append(content[:60])
    print(f"{lookups} lookups, {reads} reads, missing {len(missing)} times, "
          f"other content {len(wrong)} times")
    for sample in wrong[:3]:
        print(f"  content began {sample!r}")
    return 1 if missing or wrong else 0


if __name__ == "__main__":
    sys.exit(main())
