"""The real program as a screen reader finds it: its windows and controls on the AT-SPI bus.

For tests that run inside a session bus of their own (dbus-run-session) on an X display, with
XDG_RUNTIME_DIR set to a scratch folder, where the accessibility bus keeps its socket:

    program = Program(path, folder)        # started in folder, registered on the bus
    dialog = program.window("Nastavení serverů")
    fields = controls(dialog, pyatspi.ROLE_TEXT)
    press(menu_item)
    program.end_with(0)
"""

import os
import subprocess
import time

import pyatspi

TIMEOUT = 20


def wait_for(what, find, timeout=TIMEOUT):
    """Polls find() until it returns something true, and returns that; fails after timeout s."""
    deadline = time.monotonic() + timeout
    while True:
        found = find()
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError(f"no {what} after {timeout} s")
        time.sleep(0.1)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def descendants(accessible):
    """Every object below accessible, depth first, in the order of the tree."""
    for child in accessible:
        if child is not None:
            yield child
            yield from descendants(child)


def controls(window, role):
    """The objects of a window with the role given by its AT-SPI constant (pyatspi.ROLE_TEXT).

    By the constant, not by the role's name: releases of AT-SPI name some roles differently
    ("push button" became "button")."""
    return [found for found in descendants(window) if found.getRole() == role]


def named(window, role, name):
    """The one object of a window with that role and name."""
    found = [each for each in controls(window, role) if each.name == name]
    assert len(found) == 1, f"{len(found)} objects {role} {name!r} in {window.name!r}"
    return found[0]


def press(accessible):
    """Does the first action of an object: presses a button, chooses a menu command."""
    accessible.queryAction().doAction(0)


class Program:
    def __init__(self, path, folder):
        # The session bus starts the accessibility bus when it is first asked for; asking before
        # the program starts lets the program find it at once.
        pyatspi.Registry.getDesktop(0)
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen([path], cwd=folder, env=environment)
        self.application = wait_for("program on the accessibility bus", self._application)

    def _application(self):
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.get_process_id() == self.process.pid:
                return application
        return None

    def window(self, title):
        """The program's window with that title, once it shows."""

        def shown():
            for window in self.application:
                if window is not None and window.name == title and showing(window):
                    return window
            return None

        return wait_for(f"window {title!r}", shown)

    def end_with(self, code):
        """Waits for the program to end; fails unless its exit code is code."""
        try:
            ended = self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise
        assert ended == code, f"exit code {ended}, not {code}"

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
