#!/usr/bin/python3
"""Start-up of Tarvelin against the bare Qt window (bench_startup) on Plasma's Wayland session, a
headless KWin with XWayland: both started as the session starts programs, once through XWayland,
the platform that the program chooses on such a session, and once on Wayland itself
(QT_QPA_PLATFORM=wayland).

    dbus-run-session -- bench/startup_wayland.py [rounds]     (default 20; after a build into
                                                                build/)"""

import os
import shutil
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "kwin"))
from kwin_session import KWinSession  # noqa: E402

build = os.path.join(root, "build")
rounds = sys.argv[1] if len(sys.argv) > 1 else "20"
subprocess.run(["cmake", "--build", build, "--target", "bench_startup", "compositor_client"],
               check=True, stdout=subprocess.DEVNULL)
# KWin reads the whole program file of each Wayland client as it connects: the programs run as
# the package ships Tarvelin, stripped, or the debug information would weigh in.
stripped = tempfile.mkdtemp(prefix="startup-wayland-")
programs = []
for name in ("bench_startup_probe", "bench_bare_window"):
    programs.append(os.path.join(stripped, name))
    subprocess.run(["strip", "-o", programs[-1], os.path.join(build, "bench", name)], check=True)
session = KWinSession(os.path.join(build, "tests", "kwin", "client", "compositor_client"))
try:
    for platform, how in (("xcb", "through XWayland, as the program chooses"),
                          ("wayland", "on Wayland itself")):
        print(how)
        # bench_startup gives its programs a runtime folder of its own: the session's socket is
        # named by its whole path.
        socket = os.path.join(session.runtime, session.environment["WAYLAND_DISPLAY"])
        environment = dict(session.environment, QT_QPA_PLATFORM=platform, WAYLAND_DISPLAY=socket)
        figures = subprocess.run([os.path.join(build, "bench", "bench_startup"), rounds, *programs],
                                 env=environment,
                                 check=True, stdout=subprocess.PIPE, text=True).stdout
        print("".join("  " + line + "\n" for line in figures.splitlines()), end="", flush=True)
finally:
    session.close()
    shutil.rmtree(stripped)
