#!/usr/bin/env python3
"""Presses Return in a program, which saves or writes a file, and kills the program with SIGKILL.

Usage: press_and_kill.py PID FILE [MOST]

Without MOST, waits until a new file has taken the name FILE (at most 10 s), prints how many
milliseconds that took after the key, and then kills. With MOST, kills at a random moment up to
MOST milliseconds after the key. The timing is done here rather than in the shell, whose
commands take milliseconds each to start.
"""

import os
import random
import signal
import subprocess
import sys
import time


def main():
    pid = int(sys.argv[1])
    path = sys.argv[2]
    most = int(sys.argv[3]) if len(sys.argv) > 3 else None
    delay = random.uniform(0, most) / 1000 if most is not None else None
    inode = os.stat(path).st_ino
    # The key goes out while xdotool is still running: the time counts from its start.
    sent = time.monotonic()
    key = subprocess.Popen(["xdotool", "key", "Return"])
    if delay is None:
        while time.monotonic() - sent < 10:
            try:
                if os.stat(path).st_ino != inode:
                    break
            except FileNotFoundError:
                pass
        print(round((time.monotonic() - sent) * 1000))
    else:
        time.sleep(delay)
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass  # the program ended by itself
    key.wait()


if __name__ == "__main__":
    main()
