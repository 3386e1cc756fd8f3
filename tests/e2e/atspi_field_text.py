#!/usr/bin/env python3
"""Texts that an assistive tool sets into the settings dialog's fields, as Orca and voice-control
tools do through AT-SPI's EditableText.setTextContents, are the user's edits: "Uložit" saves them
as the fields' rules leave them, and the bytes of login.ini show it.

The real program runs on a virtual X display (Xvfb) with the accessibility bus of a session bus of
its own; the dialog is opened, the fields set and "Uložit" pressed through AT-SPI alone.

Usage: atspi_field_text.py PROGRAM
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

NAME = "atspi field text"


def fail(message):
    print(f"{NAME}: {message}", file=sys.stderr)
    sys.exit(1)


def start_x_server(work):
    """Starts Xvfb on a display that it picks itself; returns the process and sets DISPLAY."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write,), stdout=subprocess.DEVNULL,
        stderr=open(os.path.join(work, "xvfb.log"), "w"))
    os.close(write)
    with os.fdopen(read) as display:
        number = display.readline().strip()
    if not number:
        fail("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number
    return xvfb


def start_accessibility_bus(work):
    """A session bus of its own and the accessibility bus that it hands out, as a desktop session
    starts them; returns the processes to end, the last started first."""
    daemon = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = daemon.stdout.readline().strip()
    launcher = subprocess.Popen(
        ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
        stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "at-spi.log"), "w"))
    for _ in range(100):
        if subprocess.run(["xprop", "-root", "AT_SPI_BUS"], capture_output=True,
                          text=True).stdout.find("unix:") >= 0:
            break
        time.sleep(0.1)
    else:
        fail("the accessibility bus did not start")
    return [launcher, daemon]


def wait_for(what, find, seconds=15):
    for _ in range(int(seconds * 10)):
        found = find()
        if found:
            return found
        time.sleep(0.1)
    fail(f"no {what}")


def descendants(accessible):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def main():
    program = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp()
    processes = []
    try:
        processes.append(start_x_server(work))
        processes[:0] = start_accessibility_bus(work)
        # The bus is known now: pyatspi takes it as it is imported.
        import pyatspi

        game = os.path.join(work, "game")
        os.mkdir(game)
        lines = [b"Praha", b"Brno", b"Ostrava", b"Plzen", b"Olomouc", b"Liberec"]
        lines += [b"10.0.0.%d" % n for n in range(1, 7)] + [b"259%d" % n for n in range(1, 7)]
        with open(os.path.join(game, "login.ini"), "wb") as file:
            file.write(b"".join(line + b"\r\n" for line in lines))
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=work)
        tarvelin = subprocess.Popen([program], cwd=game, env=environment,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.insert(0, tarvelin)

        def application():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == "Tarvelin":
                    return app
            return None

        app = wait_for("Tarvelin on the accessibility bus", application)
        menu = wait_for("menu command Nastavení", lambda: next(
            (a for a in descendants(app) if a.name == "Nastavení"), None))
        menu.queryAction().doAction(0)

        dialog = wait_for("settings dialog", lambda: next(
            (a for a in descendants(app) if a.name == "Nastavení serverů"
             and a.getState().contains(pyatspi.STATE_SHOWING)), None))

        def fields():
            texts = {a.queryText().getText(0, -1): a for a in descendants(dialog)
                     if a.getRoleName() == "text"}
            return texts if len(texts) == 18 and "Praha" in texts else None

        shown = wait_for("the dialog's 18 fields filled from login.ini", fields)
        # What each field is set to, and the line of login.ini that "Uložit" then writes for it.
        cases = {
            "Praha": ("Plzeň Ω\U0001F600\x1a sever\r\nLoginServer=6.6.6.6", b"Plze\xf2  sever"),
            "10.0.0.2": ("10.9.9.9", b"10.9.9.9"),
            "2593": ("Ω\U0001F600", b"2593"),
        }
        for old, (text, _) in cases.items():
            if not shown[old].queryEditableText().setTextContents(text):
                fail(f"the field holding {old} refused its text")
        save = next((a for a in descendants(dialog) if a.name == "Uložit"
                     and a.getRoleName() == "push button"), None)
        if save is None:
            fail("no button Uložit")
        save.queryAction().doAction(0)

        expected = list(lines)
        expected[0] = cases["Praha"][1]
        expected[7] = cases["10.0.0.2"][1]
        expected[14] = cases["2593"][1]
        expected = b"".join(line + b"\r\n" for line in expected)
        path = os.path.join(game, "login.ini")
        for _ in range(50):
            with open(path, "rb") as file:
                saved = file.read()
            if saved == expected:
                break
            time.sleep(0.1)
        else:
            fail(f"login.ini holds {saved!r}, not {expected!r}")
        print(f"{NAME}: passed")
    finally:
        for process in processes:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
