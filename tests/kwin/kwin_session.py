"""A headless Plasma Wayland session for tests: KWin on a virtual screen with XWayland, its own
runtime folder and X display, and a client that clicks, types and reads the taskbar's window
list through the compositor (compositor_client).

Run it inside a session bus of its own (dbus-run-session): KWin registers its services there."""

import errno
import os
import shutil
import socket
import subprocess
import tempfile
import time

TIMEOUT = 20
SCREEN = (1280, 800)


class TestFailure(Exception):
    pass


class Window:
    """A window as the taskbar sees it."""

    def __init__(self, line):
        fields = line.split("\t")
        self.id = fields[0]
        (self.active, self.minimized, self.skip_taskbar, self.minimizable,
         self.maximizable) = (field == "1" for field in fields[1:6])
        self.x, self.y, self.width, self.height = (int(field) for field in fields[6:10])
        self.parent = None if fields[10] == "-" else fields[10]
        self.stacking = int(fields[11])
        self.pid = int(fields[12])
        # The title as KWin shows it, in the title bar and on the taskbar: it marks a second
        # window of the same title with " <2>" and a left-to-right mark.
        self.caption = fields[13]
        self.title = self.caption.split(" <")[0]

    def __repr__(self):
        states = [name for name in ("active", "minimized", "skip_taskbar", "maximizable")
                  if getattr(self, name)]
        return f"{self.caption!r} ({', '.join(states) or 'normal'})"


class XDisplay:
    """An X display number of our own: its lock file and both sockets, made as an X server makes
    them, for XWayland to take over. Sessions started at the same time take different numbers."""

    def __init__(self):
        os.makedirs("/tmp/.X11-unix", mode=0o1777, exist_ok=True)
        for number in range(20, 200):
            lock = f"/tmp/.X{number}-lock"
            try:
                descriptor = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
            except FileExistsError:
                continue
            os.write(descriptor, f"{os.getpid():>10}\n".encode())
            os.close(descriptor)
            path = f"/tmp/.X11-unix/X{number}"
            try:
                self.sockets = [self._listen(path), self._listen("\0" + path)]
            except OSError as error:
                os.unlink(lock)
                if error.errno != errno.EADDRINUSE:
                    raise
                continue
            self.number, self.lock, self.path = number, lock, path
            return
        raise TestFailure("no free X display number")

    @staticmethod
    def _listen(address):
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(address)
        listener.listen(64)
        return listener

    def close(self):
        for listener in self.sockets:
            listener.close()
        for path in (self.path, self.lock):
            try:
                os.unlink(path)
            except FileNotFoundError:
                pass


class KWinSession:
    """KWin as Plasma's Wayland session runs it. `environment` is what a program that the session
    starts gets: WAYLAND_DISPLAY and DISPLAY, no QT_QPA_PLATFORM."""

    def __init__(self, client_program):
        self.folder = tempfile.mkdtemp(prefix="kwin-session-")
        os.chmod(self.folder, 0o700)
        self.runtime = os.path.join(self.folder, "runtime")
        os.mkdir(self.runtime, 0o700)
        config = os.path.join(self.folder, "config")
        os.mkdir(config)
        # Breeze title bars, with the minimise button first, where a test finds it whatever the
        # width of the title.
        with open(os.path.join(config, "kwinrc"), "w") as kwinrc:
            kwinrc.write("[org.kde.kdecoration2]\nlibrary=org.kde.breeze\ntheme=Breeze\n"
                         "ButtonsOnLeft=I\nButtonsOnRight=AX\n")
        self.display = XDisplay()
        self.environment = {
            key: value for key, value in os.environ.items()
            if key not in ("QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")
        }
        self.environment.update(XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_HOME=config,
                                XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="KDE",
                                WAYLAND_DISPLAY="wayland-0", DISPLAY=f":{self.display.number}")
        # The installed binary carries file capabilities that a container may not grant; a plain
        # copy runs. It keeps its name: KWin chooses its platform plugin by it.
        kwin = os.path.join(self.folder, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        fds = [str(listener.fileno()) for listener in self.display.sockets]
        arguments = [kwin, "--virtual", "--xwayland", "--no-lockscreen", "--socket", "wayland-0",
                     "--width", str(SCREEN[0]), "--height", str(SCREEN[1]),
                     "--xwayland-display", f":{self.display.number}"]
        for fd in fds:
            arguments += ["--xwayland-fd", fd]
        self.log = open(os.path.join(self.folder, "kwin.log"), "w")
        self.kwin = subprocess.Popen(
            arguments, env=dict(self.environment, KWIN_WAYLAND_NO_PERMISSION_CHECKS="1"),
            pass_fds=[listener.fileno() for listener in self.display.sockets],
            stdout=self.log, stderr=subprocess.STDOUT)
        self.client = None
        deadline = time.monotonic() + TIMEOUT
        while not os.path.exists(os.path.join(self.runtime, "wayland-0.lock")) or \
                not self._client_started(client_program):
            if self.kwin.poll() is not None or time.monotonic() > deadline:
                failure = TestFailure("KWin did not start:\n" + self.kwin_log())
                self.close()
                raise failure
            time.sleep(0.1)

    def _client_started(self, program):
        """Whether the client could connect and answer: KWin offers its globals a moment after
        its socket appears."""
        client = subprocess.Popen([program], env=self.environment, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        client.stdin.write("windows\n")
        client.stdin.flush()
        for line in client.stdout:
            if line == "ok\n":
                self.client = client
                return True
        client.wait()
        return False

    def kwin_log(self):
        self.log.flush()
        with open(self.log.name) as log:
            return log.read()[-4000:]

    def _ask(self, command):
        if self.kwin.poll() is not None:
            raise TestFailure("KWin ended:\n" + self.kwin_log())
        self.client.stdin.write(command + "\n")
        self.client.stdin.flush()
        lines = []
        while True:
            line = self.client.stdout.readline()
            if line == "":
                raise TestFailure(f"the compositor client ended at {command!r}")
            line = line.rstrip("\n")
            if line == "ok":
                return lines
            if line.startswith("error: "):
                raise TestFailure(f"{command}: {line}")
            lines.append(line)

    def windows(self):
        """The windows on the screen, minimised ones included, from the bottom of the stack."""
        return sorted((Window(line) for line in self._ask("windows")),
                      key=lambda window: window.stacking)

    def wait_for(self, what, condition, listing=None, seconds=TIMEOUT):
        """Waits until condition(windows) holds, and returns the windows then; listing() gives
        the windows looked at (all of them when it is not given)."""
        listing = listing or self.windows
        deadline = time.monotonic() + seconds
        while True:
            windows = listing()
            if condition(windows):
                return windows
            if time.monotonic() > deadline:
                raise TestFailure(f"{what}; the windows are {windows}")
            time.sleep(0.1)

    def click(self, x, y):
        self._ask(f"move {x} {y}")
        time.sleep(0.05)
        self._ask("button 272 pressed")
        time.sleep(0.05)
        self._ask("button 272 released")

    def drag(self, start, end):
        self._ask(f"move {start[0]} {start[1]}")
        self._ask("button 272 pressed")
        steps = 10
        for step in range(1, steps + 1):
            time.sleep(0.02)
            x = start[0] + (end[0] - start[0]) * step // steps
            y = start[1] + (end[1] - start[1]) * step // steps
            self._ask(f"move {x} {y}")
        self._ask("button 272 released")

    def keys(self, *codes):
        """Presses the keys (Linux input codes) in turn and lets them go in reverse order."""
        for code in codes:
            self._ask(f"key {code} pressed")
        for code in reversed(codes):
            self._ask(f"key {code} released")

    def taskbar(self, request, window):
        """What a click on a taskbar entry asks for: activate, minimize or restore."""
        self._ask(f"{request} {window.id}")

    def close(self):
        if self.client:
            self.client.stdin.close()
            self.client.wait()
        self.kwin.terminate()
        try:
            self.kwin.wait(10)
        except subprocess.TimeoutExpired:
            self.kwin.kill()
            self.kwin.wait()
        self.log.close()
        self.display.close()
        shutil.rmtree(self.folder, ignore_errors=True)
