"""The program on Plasma's Wayland session (a headless KWin with XWayland), started as the session
starts programs, and judged by what the compositor and its taskbar see.

Usage: dbus-run-session -- wayland_scenarios.py PROGRAM COMPOSITOR_CLIENT session|wayland

  PROGRAM  the Linux program, or one whose name ends in .exe, which runs under Wine, in
           $WINEPREFIX, through XWayland (mode session).

  session  WAYLAND_DISPLAY and DISPLAY set and no QT_QPA_PLATFORM, as Plasma starts programs:
           every rule of the windows holds.
  wayland  QT_QPA_PLATFORM=wayland (a session without X, or the user's own choice): xdg-shell
           lets a program neither keep a window off the taskbar nor have its windows leave the
           screen with another, so only the rules that it allows are checked: the window clicked
           comes to the front, a dialog that closes gives the activation back to the main window,
           the error box stays above the main window, and no fixed-size window can be
           maximised."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from kwin_session import TIMEOUT, KWinSession, TestFailure

# Linux input codes.
KEY_ENTER, KEY_LEFTALT, KEY_F4, KEY_N, KEY_P = 28, 56, 62, 49, 25

MAIN, SETTINGS, ABOUT = "Tarvelin", "Nastavení serverů", "O programu Tarvelin"
ERROR_BOX = "the error box"  # titled as the main window
DIALOGS = {SETTINGS: KEY_N, ABOUT: KEY_P}
SERVERS = (b"Praha\r\nBrno\r\nOstrava\r\nPlzen\r\nOlomouc\r\nLiberec\r\n10.0.0.1\r\n10.0.0.2\r\n"
           b"10.0.0.3\r\n10.0.0.4\r\n10.0.0.5\r\n10.0.0.6\r\n2591\r\n2592\r\n2593\r\n2594\r\n"
           b"2595\r\n2596\r\n")


class Program:
    """The program started in a folder of its own, with the server list or without one, and its
    windows in the compositor (those of the processes of its session: under Wine the program may
    run in a process that `wine` starts rather than becomes). The main window is its first
    window."""

    def __init__(self, session, command, environment, servers=True):
        self.session = session
        self.folder = tempfile.mkdtemp(prefix="tarvelin-")
        if servers:
            with open(os.path.join(self.folder, "login.ini"), "wb") as file:
                file.write(SERVERS)
        self.log = open(os.path.join(self.folder, "program.log"), "w")
        self.process = subprocess.Popen(command, cwd=self.folder, env=environment,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        windows = self.wait_for("the main window does not show",
                                lambda windows: any(w.title == MAIN for w in windows))
        self.main_id = next(w.id for w in windows if w.title == MAIN)

    def all_windows(self):
        return [w for w in self.session.windows() if w.pid and in_session(w.pid, self.process.pid)]

    def windows(self):
        """The windows that the screen shows: a window of a pixel (Tarvelin.exe has one, which
        carries no taskbar entry) is none."""
        return [w for w in self.all_windows() if w.width > 1 or w.height > 1]

    def wait_for(self, what, condition, seconds=TIMEOUT):
        """Waits until condition(windows) holds for the program's windows, and returns them."""
        return self.session.wait_for(what, condition, self.windows, seconds)

    def main(self, windows=None):
        return next(w for w in windows or self.windows() if w.id == self.main_id)

    def error_box(self, windows):
        return next((w for w in windows if w.title == MAIN and w.id != self.main_id), None)

    def titled(self, title, windows=None):
        return next((w for w in windows or self.windows() if w.title == title), None)

    def window(self, name, windows):
        """The main window (MAIN), the error box (ERROR_BOX) or the dialog of that title."""
        if name == MAIN:
            return self.main(windows)
        return self.error_box(windows) if name == ERROR_BOX else self.titled(name, windows)

    def wait_active(self, what, name):
        def active(windows):
            window = self.window(name, windows)
            return window is not None and window.active
        return self.wait_for(f"{what}: {name} is not active", active)

    def open_dialog(self, title):
        """Opens the dialog from the main window by its menu's key, once the window takes it."""
        self.wait_active(f"before {title} opens", MAIN)
        self.session.keys(KEY_LEFTALT, DIALOGS[title])
        return self.wait_active(f"{title} does not open", title)

    def activate_main(self):
        """A click on the main window's taskbar entry."""
        self.session.taskbar("activate", self.main())
        self.wait_active("the taskbar's activation", MAIN)

    def close(self):
        """Ends the program, once, and returns what it said."""
        if self.process.returncode is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
            self.log.close()
            with open(self.log.name) as log:
                self.said = log.read()
            shutil.rmtree(self.folder)
        return self.said


def in_session(pid, leader):
    try:
        return os.getsid(pid) == leader
    except ProcessLookupError:
        return False


def title_bar(window):
    """A point on the title bar, away from its buttons."""
    return window.x + window.width // 2, window.y + 10


def in_front(front, back):
    return front.stacking > back.stacking


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def check_taskbar(program, when):
    """The main window is the taskbar's only entry, titled as the program, not numbered as a
    second window of its title."""
    windows = program.all_windows()
    entries = [w for w in windows if not w.skip_taskbar]
    check([(w.id, w.caption) for w in entries] == [(program.main_id, MAIN)],
          f"{when} the taskbar shows {entries} of the windows {windows}")


def one_taskbar_entry(start):
    program = start()
    program.open_dialog(SETTINGS)
    program.activate_main()
    program.open_dialog(ABOUT)
    check_taskbar(program, "with the settings and about dialogs open")


def click_brings_to_front(start):
    for title in DIALOGS:
        program = start()
        dialog = program.titled(title, program.open_dialog(title))
        check(not program.main().maximizable and not dialog.maximizable,
              f"a fixed-size window can be maximised: {program.main()}, {dialog}")
        # Where a dialog opens it covers the main window's title bar: the user moves it aside.
        # KWin lists a window before it shows it, and a press in between goes to the window
        # below, the main window: the user presses again.
        for attempt in range(1, 5):
            program.session.drag(title_bar(program.titled(title)), (900, 500))
            try:
                program.wait_for(f"{title} does not move aside",
                                 lambda windows: program.titled(title, windows).y > 400, 5)
                break
            except TestFailure:
                if attempt == 4:
                    raise
        program.session.click(*title_bar(program.main()))
        windows = program.wait_active(f"a click on the main window's title bar over {title}", MAIN)
        check(in_front(program.main(windows), program.titled(title, windows)),
              f"the main window is active behind {title}: {windows}")
        program.session.click(*title_bar(program.titled(title)))
        windows = program.wait_active(f"a click on the title bar of {title}", title)
        check(in_front(program.titled(title, windows), program.main(windows)),
              f"{title} is active behind the main window: {windows}")
        program.close()


def closing_dialog_activates_main(start):
    # Alt+F4 is KWin's own, which asks the window to close, as does the close button (whose place
    # is known from X).
    ways = [(SETTINGS, "Alt+F4"), (ABOUT, "Alt+F4")]
    if start.with_x:
        ways.append((SETTINGS, "its close button"))
    for title, how in ways:
        program = start()
        dialog = program.titled(title, program.open_dialog(title))
        if how == "Alt+F4":
            program.session.keys(KEY_LEFTALT, KEY_F4)
        else:
            program.session.click(*close_button(program.session, dialog))
        program.wait_for(f"{title} does not close by {how}",
                         lambda windows: program.titled(title, windows) is None)
        program.wait_active(f"{title} closed", MAIN)
        program.close()


def title_bar_height(session, window):
    """The height of the title bar of an X window, which its client area below it tells."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], env=session.environment,
                          capture_output=True, text=True, check=True).stdout
    for line in tree.splitlines():
        if f'"{window.title}"' not in line:
            continue
        size, absolute = line.split()[-2:]
        width = int(size.split("x")[0])
        x, y = (int(value) for value in absolute.lstrip("+").split("+"))
        if window.x <= x < window.x + window.width and window.y < y < window.y + window.height \
                and width > window.width // 2:
            return y - window.y
    raise TestFailure(f"{window} is no X window: the program does not run through XWayland")


# The centres of the buttons of a title bar: KWin's own configuration of the test puts the minimise
# button first on the left and the close button last on the right. They are as high as the title
# bar is, less its margins.
def minimise_button(session, window):
    height = title_bar_height(session, window)
    return window.x + height // 2, window.y + height // 2


def close_button(session, window):
    height = title_bar_height(session, window)
    return window.x + window.width - height // 2, window.y + height // 2


def minimise_and_restore(program, how, when):
    if how == "the taskbar":
        program.session.taskbar("minimize", program.main())
    else:
        program.session.click(*minimise_button(program.session, program.main()))

    # A dialog that leaves the screen is hidden, and so leaves the list too.
    program.wait_for(f"minimised by {how} {when}, windows stay on the screen",
                     lambda windows: program.main_id in (w.id for w in windows)
                     and all(w.minimized for w in windows))
    time.sleep(0.5)
    program.session.taskbar("restore", program.main())

    # Under Wine the main window maps again as it comes back, which makes it a new window to
    # KWin: it is the one window of its title here.
    def all_back(windows):
        mains = [w for w in windows if w.title == MAIN]
        dialogs = [w for w in windows if w.title in DIALOGS]
        return len(mains) == 1 and mains[0].active and not mains[0].minimized and \
            len(dialogs) == 2 and not any(w.minimized for w in dialogs)
    windows = program.wait_for(
        f"restored after {how} {when}, the windows do not all come back with the main window "
        "active", all_back)
    program.main_id = program.titled(MAIN, windows).id
    check_taskbar(program, f"after the restore {when}")


def minimise_takes_all_windows(start):
    for how in ("the taskbar", "the title bar's minimise button"):
        program = start()
        program.open_dialog(SETTINGS)
        program.activate_main()
        program.open_dialog(ABOUT)
        program.activate_main()
        minimise_and_restore(program, how, "the first time")
        # Windows that came back are minimised again: under Wine they are new windows to KWin,
        # and the main window belongs to the hidden window then.
        minimise_and_restore(program, how, "the second time")
        program.close()


def error_box_stays_above(start):
    program = start(servers=False)
    windows = program.wait_active("no error box on the first activation", ERROR_BOX)
    check(not program.error_box(windows).maximizable,
          f"the error box can be maximised: {program.error_box(windows)}")
    if start.with_x:
        check_taskbar(program, "with the error box open")
    program.session.click(*title_bar(program.main(windows)))
    # The click is handled at once; a window that comes up over the box would do so meanwhile.
    time.sleep(1)
    windows = program.windows()
    box, main = program.error_box(windows), program.main(windows)
    check(box is not None and in_front(box, main),
          f"after a click on the main window the error box is not above it: {windows}")
    # On Wayland, Qt 6.4 and KWin 5.27 activate the window clicked, and the box cannot take the
    # activation back without an input event of its own: the user clicks the box.
    if start.with_x:
        check(box.active, f"after a click on the main window the box is not active: {windows}")
    else:
        program.session.click(*title_bar(box))
        program.wait_active("a click on its title bar", ERROR_BOX)
    program.session.keys(KEY_ENTER)
    program.wait_for("the error box does not close",
                     lambda windows: program.error_box(windows) is None)
    program.wait_active("the error box closed", MAIN)


SCENARIOS = {
    "session": [one_taskbar_entry, click_brings_to_front, closing_dialog_activates_main,
                minimise_takes_all_windows, error_box_stays_above],
    "wayland": [click_brings_to_front, closing_dialog_activates_main, error_box_stays_above],
}


class Starter:
    """Starts the program for a scenario and keeps what it started, to end it afterwards.
    with_x: the program's windows are X windows, whose frames X tells."""

    def __init__(self, session, command, mode):
        self.session, self.command = session, command
        self.environment = dict(session.environment)
        if mode == "wayland":
            self.environment["QT_QPA_PLATFORM"] = "wayland"
        self.with_x = mode == "session"
        self.programs = []

    def __call__(self, servers=True):
        self.programs.append(Program(self.session, self.command, self.environment, servers))
        return self.programs[-1]

    def end_all(self):
        for program in self.programs:
            program.close()
        self.programs.clear()


def start_wine(environment):
    """A Wine server of the session's own, whose services take the session's displays; the
    first Wine process makes the prefix, which takes longer than a window is waited for."""
    os.makedirs(environment["WINEPREFIX"], exist_ok=True)
    subprocess.run(["wine", "cmd", "/c", "exit"], env=environment, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)


def main():
    program_file, client, mode = sys.argv[1:4]
    under_wine = program_file.lower().endswith(".exe")
    # A test run that is stopped still ends KWin and gives back its X display.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(1))
    session = KWinSession(client)
    start = Starter(session, ["wine", program_file] if under_wine else [program_file], mode)
    failures = 0
    try:
        if under_wine:
            start_wine(session.environment)
        for scenario in SCENARIOS[mode]:
            began = time.monotonic()
            try:
                scenario(start)
                print(f"{scenario.__name__} ({mode}): passed in {time.monotonic() - began:.1f} s")
            except TestFailure as failure:
                failures += 1
                print(f"{scenario.__name__} ({mode}): FAILED: {failure}")
                if start.programs:
                    print(start.programs[-1].close(), end="")
            start.end_all()
            sys.stdout.flush()
    finally:
        start.end_all()
        if under_wine:
            subprocess.run(["wineserver", "-k"], env=session.environment)
        session.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
