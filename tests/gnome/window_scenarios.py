"""The three windows on GNOME's Wayland session, as GNOME Shell sees them: one entry in the dash
and Alt+Tab with the dialogs open, the window clicked comes in front, a dialog that closes leaves
the main window active, minimising the main window (Super+H or its title bar's button) takes
every window off the screen and activating the program brings them back, the error box stays
above and active, and no window of a fixed size offers to maximise (the dialogs not to minimise
either). What is checked is what mutter says of each window.

Usage: window_scenarios.py PROGRAM
  A PROGRAM whose name ends in .exe runs under Wine, in $WINEPREFIX; the Linux program runs with
  the session's WAYLAND_DISPLAY and DISPLAY, choosing its platform itself.
"""

import os
import subprocess
import sys
import tempfile
import time

from gnome_session import Failure, GnomeSession, enter_namespaces, wait_for
from title_bar import minimise_button

SERVERS = (b"Praha\r\nBrno\r\nOstrava\r\nPlzen\r\nOlomouc\r\nLiberec\r\n"
           b"10.0.0.1\r\n10.0.0.2\r\n10.0.0.3\r\n10.0.0.4\r\n10.0.0.5\r\n10.0.0.6\r\n"
           b"2591\r\n2592\r\n2593\r\n2594\r\n2595\r\n2596\r\n")
MAIN, SETTINGS, ABOUT = "Tarvelin", "Nastavení serverů", "O programu Tarvelin"
KEY = {"alt": 0xFFE9, "super": 0xFFEB, "F4": 0xFFC1, "Return": 0xFF0D, "n": 0x6E, "p": 0x70,
       "h": 0x68}

TAB_LIST = ("global.display.get_tab_list(imports.gi.Meta.TabList.NORMAL, "
            "global.workspace_manager.get_active_workspace())")

# The program's windows as mutter holds them, bottom to top. The shell's own X window is left
# out, and so is none of the program's: a window that carries only a taskbar entry (Tarvelin.exe
# has one) is a window too.
WINDOWS = """global.display.sort_windows_by_stacking(global.display.list_all_windows()
    .filter(w => w.get_title() !== 'gnome-shell' && !w.is_override_redirect()))
  .map(w => ({
    title: w.get_title(), id: w.get_id(), focus: w.has_focus(), minimised: w.minimized,
    skipTaskbar: w.is_skip_taskbar(),
    inTabList: TAB_LIST.includes(w),
    canMaximise: w.can_maximize(), canMinimise: w.can_minimize(), above: w.is_above(),
    type: w.get_window_type(), transient: Boolean(w.get_transient_for()),
    frame: (r => [r.x, r.y, r.width, r.height])(w.get_frame_rect()),
  }))""".replace("TAB_LIST", TAB_LIST)


class Scenarios:
    def __init__(self, session, program, work):
        self.session = session
        self.program = program
        self.work = work
        self.running = []
        self.scenario = "start-up"

    def fail(self, what):
        raise Failure(f"{what}\nwindows: {self.windows()}")

    def start(self, folder, servers):
        os.makedirs(folder)
        if servers:
            with open(os.path.join(folder, "login.ini"), "wb") as file:
                file.write(servers)
        command = (["wine", self.program] if self.program.lower().endswith(".exe")
                   else [self.program])
        environment = dict(self.session.program_environment,
                           XAUTHORITY=self.session.x_authority())
        log = open(folder + ".log", "w")
        self.running.append(subprocess.Popen(command, cwd=folder, env=environment,
                                              stdin=subprocess.DEVNULL, stdout=log,
                                              stderr=subprocess.STDOUT, start_new_session=True))

    def windows(self):
        return self.session.eval(WINDOWS)

    def shown(self, title):
        """The program's windows of that title on the screen; a window of a pixel is none."""
        return [w for w in self.windows()
                if w["title"] == title and not w["minimised"] and w["frame"][2] > 1]

    def active(self, title):
        """Waits until the window of that title has the focus and keeps it while the keyboard
        focus follows through XWayland to the program (a key sent as mutter names the window
        may still reach the program before its focus does); returns it."""
        def focused():
            found = [w for w in self.shown(title) if w["focus"]]
            return found[0] if found else None
        try:
            wait_for(f"{title} active", focused, 60)
            time.sleep(0.5)
            return wait_for(f"{title} active", focused, 1)
        except Failure:
            self.fail(f"{title} is not active")

    def key(self, *names):
        self.session.key(*(KEY[name] for name in names))

    def on_top(self, first, second):
        """Fails unless window `first` lies above `second`."""
        order = [w["id"] for w in self.windows()]
        if order.index(first["id"]) < order.index(second["id"]):
            self.fail(f"{first['title']} lies below {second['title']}")

    def click_title_bar(self, window, modal_parent=False):
        x, y, width, _ = window["frame"]
        # Left of the title's middle, clear of the buttons at the right.
        self.session.click_x_window(window["id"], x + width // 4, y + 12, modal_parent)

    def move(self, window, x, y):
        self.session.eval(f"global.display.list_all_windows().find(w => w.get_id() == "
                          f"{window['id']}).move_frame(true, {x}, {y})")
        wait_for("the move", lambda: self.found(window)["frame"][:2] == [x, y], 10)

    def found(self, window):
        return next(w for w in self.windows() if w["id"] == window["id"])

    def one_taskbar_entry(self):
        entries = [w["title"] for w in self.windows() if not w["skipTaskbar"]]
        tab_list = [w["title"] for w in self.windows() if w["inTabList"]]
        if len(entries) != 1 or len(tab_list) != 1:
            self.fail(f"taskbar entries {entries}, Alt+Tab entries {tab_list}")

    def frames_offer(self, window, dialog):
        if window["canMaximise"]:
            self.fail(f"{window['title']} offers to maximise")
        if dialog and window["canMinimise"]:
            self.fail(f"{window['title']} offers to minimise")

    def all_off_screen(self, titles):
        wait_for("the windows to leave",
                 lambda: not any(self.shown(title) for title in titles), 30)

    def all_back(self, titles):
        try:
            wait_for("the windows to come back", lambda: all(self.shown(t) for t in titles), 30)
        except Failure:
            self.fail("not every window came back")

    def restore(self):
        """Activates the program as its entry in the dash or Alt+Tab does."""
        if not self.session.eval("(w => w ? (Main.activateWindow(w), true) : false)("
                                 "global.display.list_all_windows().find(w => "
                                 "!w.is_skip_taskbar() && w.get_title() === 'Tarvelin'))"):
            self.fail("no taskbar entry to restore the program from")

    def click_active(self, window):
        """Clicks the title bar of the window that just showed and waits until it is active:
        mutter focuses a window that maps only when its user time is newer than the last input,
        which a program started from a terminal does not always give."""
        self.click_title_bar(window)
        try:
            wait_for(f"{window['title']} active", lambda: self.found(window)["focus"], 60)
        except Failure:
            self.fail(f"{window['title']} is not active")
        return self.active(window["title"])

    def run(self):
        self.start(os.path.join(self.work, "1"), SERVERS)
        try:
            shown = wait_for("the main window", lambda: self.shown(MAIN), 60)
        except Failure:
            self.fail("the main window does not show")
        main = self.click_active(shown[0])
        self.frames_offer(main, dialog=False)

        for title, key in ((SETTINGS, "n"), (ABOUT, "p")):
            self.scenario = f"the {title} dialog and the main window as peers"
            self.key("alt", key)
            dialog = self.active(title)
            self.frames_offer(dialog, dialog=True)
            self.one_taskbar_entry()
            # Where a dialog opens it leaves the main window no more than an edge.
            self.move(dialog, 700, 300)
            self.click_title_bar(main)
            main = self.active(MAIN)
            self.on_top(main, self.found(dialog))
            self.click_title_bar(self.found(dialog))
            dialog = self.active(title)
            self.on_top(dialog, main)
            self.scenario = f"closing the {title} dialog"
            self.key("alt", "F4")
            self.active(MAIN)

        self.scenario = "one taskbar entry with both dialogs open"
        self.key("alt", "n")
        self.active(SETTINGS)
        self.click_title_bar(main)
        self.active(MAIN)
        self.key("alt", "p")
        self.active(ABOUT)
        self.one_taskbar_entry()
        self.click_title_bar(main)
        main = self.active(MAIN)

        everything = (MAIN, SETTINGS, ABOUT)
        for way in ("Super+H", "the title bar's minimise button"):
            self.scenario = f"minimising the main window by {way}"
            if way == "Super+H":
                self.key("super", "h")
            else:
                self.session.click_x_window(main["id"],
                                            *minimise_button(self.session, main["frame"]))
            try:
                self.all_off_screen(everything)
            except Failure:
                self.fail("windows stay on the screen")
            self.restore()
            self.all_back(everything)
            main = self.active(MAIN)

        # The next program's windows open where these are: this one ends first.
        self.key("alt", "F4")
        try:
            self.running[0].wait(30)
        except subprocess.TimeoutExpired:
            self.fail("the program did not end at Alt+F4")

        self.scenario = "the error box stays above and active"
        self.start(os.path.join(self.work, "empty"), None)
        try:
            both = wait_for("the error box and its main window",
                            lambda: len(self.shown(MAIN)) == 2 and self.shown(MAIN), 60)
        except Failure:
            self.fail("no error box beside the main window")
        # The box shows last, above its main window.
        box = self.click_active(both[-1])
        second = [w for w in self.shown(MAIN) if w["id"] != box["id"]]
        self.frames_offer(box, dialog=True)
        self.one_taskbar_entry()
        self.click_title_bar(second[0], modal_parent=True)
        # The click is taken and undone: the box keeps the focus and its place.
        if self.active(MAIN)["id"] != box["id"]:
            self.fail("the main window took the focus from the error box")
        self.on_top(self.found(box), self.found(second[0]))
        self.key("Return")
        wait_for("the box to close", lambda: not any(w["id"] == box["id"] for w in self.shown(MAIN)))


def main():
    enter_namespaces()
    program = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp()
    name = "GNOME Shell windows"
    with GnomeSession(work) as session:
        if program.lower().endswith(".exe"):
            # A Wine server of the session's own, which ends with its namespaces.
            os.makedirs(os.environ["WINEPREFIX"], exist_ok=True)
            subprocess.run(["wine", "cmd", "/c", "exit"], env=dict(session.program_environment,
                           XAUTHORITY=session.x_authority()), stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        scenarios = Scenarios(session, program, work)
        try:
            scenarios.run()
        except Failure as failure:
            print(f"{name}: {scenarios.scenario}: {failure}", file=sys.stderr)
            sys.exit(1)
    print(f"{name}: passed")


if __name__ == "__main__":
    main()
