"""A headless GNOME Shell of the test's own, on its Wayland session with XWayland.

The shell runs in private mount, network and process namespaces: its own /tmp (mutter takes the
first free X display of :0 to :49, so in its own namespace :0 is nobody else's), /run/systemd
hidden (mutter then uses its stand-in for the login manager), a system and a session bus of its
own. Everything started in the namespaces ends with it.

What the shell knows of the windows is asked through org.gnome.Shell.Eval, which answers only in
unsafe mode: a small extension turns it on. Input comes through ONE remote-desktop session, kept
open for the whole test: when a session ends, headless mutter's seat loses its keyboard, the
focused program deactivates its window and the next key is lost.
"""

import ctypes
import glob
import json
import os
import subprocess
import sys
import time

import dbus

NAMESPACE_MARK = "TARVELIN_GNOME_NAMESPACE"
SCREEN = (1280, 800)
EXTENSION = "unsafe-mode@tarvelin.test"

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>{kind}</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  {services}
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
"""

# Extensions became modules in GNOME Shell 45.
EXTENSION_SCRIPT = {
    False: "function init() {\n"
    "    return { enable() { global.context.unsafe_mode = true; }, disable() {} };\n"
    "}\n",
    True: "export default class UnsafeMode {\n"
    "    enable() { global.context.unsafe_mode = true; }\n"
    "    disable() {}\n"
    "}\n",
}

# Left pointer button, as evdev numbers it, and the keysym of the left Shift.
BUTTON_LEFT = 0x110
SHIFT = 0xFFE1


def enter_namespaces():
    """Runs this script again inside fresh namespaces, unless it runs there already; the exit code
    is the script's there."""
    if os.environ.get(NAMESPACE_MARK) == "1":
        subprocess.run(["mount", "--make-rprivate", "/"], check=True)
        # The source tree, with the build folders and their programs, may lie in /tmp (a clone
        # there): it stays in its place, above the test's own /tmp.
        tree = os.path.realpath(os.path.join(os.path.dirname(__file__), "../.."))
        kept = os.open(tree, os.O_PATH) if tree.startswith("/tmp/") else None
        subprocess.run(["mount", "-t", "tmpfs", "tmpfs", "/tmp"], check=True)
        if kept is not None:
            os.makedirs(tree)
            bind(f"/proc/self/fd/{kept}", tree)
            os.close(kept)
        os.mkdir("/tmp/.X11-unix")
        os.chmod("/tmp/.X11-unix", 0o1777)
        if os.path.isdir("/run/systemd"):
            subprocess.run(["mount", "-t", "tmpfs", "tmpfs", "/run/systemd"], check=True)
        return
    environment = dict(os.environ, **{NAMESPACE_MARK: "1"})
    command = ["unshare", "--mount", "--net", "--pid", "--fork", "--mount-proc", "--kill-child",
               sys.executable] + sys.argv
    sys.exit(subprocess.run(command, env=environment).returncode)


def bind(source, target):
    """Mounts `source` at `target` as mount(2) does: a descriptor's /proc link names the folder it
    holds, also one that another mount hides now, which mount(8) would look up by its name."""
    libc = ctypes.CDLL(None, use_errno=True)
    MS_BIND, MS_REC = 4096, 16384
    if libc.mount(source.encode(), target.encode(), None, MS_BIND | MS_REC, None) != 0:
        raise OSError(ctypes.get_errno(), f"cannot mount {source} at {target}")


class Failure(Exception):
    pass


def wait_for(what, check, seconds=30):
    """Returns check()'s first true answer within the time; raises Failure naming `what`."""
    deadline = time.monotonic() + seconds
    while True:
        answer = check()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.1)


class GnomeSession:
    """The shell, its buses and its input. Use inside enter_namespaces(), as a context manager."""

    def __init__(self, work):
        self.work = work
        self.processes = []
        self.runtime = os.path.join(work, "runtime")
        home = os.path.join(work, "home")
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(home)
        self.environment = {
            "PATH": os.environ["PATH"],
            "HOME": home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "GSETTINGS_BACKEND": "keyfile",
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "1",
        }
        for name in ("WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "LC_ALL"):
            if name in os.environ:
                self.environment[name] = os.environ[name]

    def __enter__(self):
        try:
            self._start_buses()
            self._configure_shell()
            self._start_shell()
            self._start_input()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *_):
        for process in reversed(self.processes):
            process.kill()
            process.wait()

    def log(self):
        """The end of the shell's output, for a failure's report."""
        with open(os.path.join(self.work, "shell.log"), errors="replace") as log:
            return "".join(log.readlines()[-40:])

    def _spawn(self, command, log_name):
        log = open(os.path.join(self.work, log_name), "w")
        process = subprocess.Popen(command, env=self.environment, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self.processes.append(process)
        return process

    def _start_buses(self):
        for kind in ("system", "session"):
            socket = os.path.join(self.work, f"{kind}_bus")
            config = os.path.join(self.work, f"{kind}.conf")
            services = "<standard_session_servicedirs/>" if kind == "session" else ""
            with open(config, "w") as file:
                file.write(BUS_CONFIG.format(kind=kind, socket=socket, services=services))
            self._spawn(["dbus-daemon", "--nofork", "--nopidfile", f"--config-file={config}"],
                        f"{kind}_bus.log")
            wait_for(f"the {kind} bus", lambda: os.path.exists(socket))
            self.environment[f"DBUS_{kind.upper()}_BUS_ADDRESS"] = f"unix:path={socket}"
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.environment["DBUS_SESSION_BUS_ADDRESS"]
        self.bus = dbus.bus.BusConnection(self.environment["DBUS_SESSION_BUS_ADDRESS"])

    def _configure_shell(self):
        version = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True,
                                 check=True).stdout.split()[-1]
        folder = os.path.join(self.environment["XDG_DATA_HOME"], "gnome-shell/extensions", EXTENSION)
        os.makedirs(folder)
        with open(os.path.join(folder, "metadata.json"), "w") as file:
            json.dump({"uuid": EXTENSION, "name": "Unsafe mode", "description": "Eval for tests",
                       "shell-version": [version.split(".")[0]]}, file)
        with open(os.path.join(folder, "extension.js"), "w") as file:
            file.write(EXTENSION_SCRIPT[int(version.split(".")[0]) >= 45])
        settings = os.path.join(self.environment["XDG_CONFIG_HOME"], "glib-2.0/settings")
        os.makedirs(settings)
        # The title bars show the minimise button, as many users set them; the first start's
        # welcome dialog, the banner that says unsafe mode is on and the hot corner stay away.
        with open(os.path.join(settings, "keyfile"), "w") as file:
            file.write("[org/gnome/shell]\n"
                       f"enabled-extensions=['{EXTENSION}']\n"
                       "disable-user-extensions=false\n"
                       "disable-extension-version-validation=true\n"
                       "welcome-dialog-last-shown-version='999999'\n"
                       "[org/gnome/desktop/notifications]\n"
                       "show-banners=false\n"
                       "[org/gnome/desktop/interface]\n"
                       "enable-hot-corners=false\n"
                       "[org/gnome/desktop/wm/preferences]\n"
                       "button-layout=':minimize,maximize,close'\n")

    def _start_shell(self):
        width, height = SCREEN
        self.shell = self._spawn(["gnome-shell", "--headless", "--wayland", "--virtual-monitor",
                                  f"{width}x{height}"], "shell.log")

        def answers():
            if self.shell.poll() is not None:
                raise Failure(f"gnome-shell ended:\n{self.log()}")
            try:
                return self.eval("true")
            except (dbus.DBusException, Failure):
                return False

        wait_for("GNOME Shell's Eval", answers, 60)
        # The shell opens the overview as its start-up ends, and no window takes the focus there;
        # a hide before then is not heard.
        wait_for("the overview to close", lambda: self.eval(
            "!Main.layoutManager._startingUp && (Main.overview.hide(), "
            "!Main.overview.visible && !Main.overview.animationInProgress)"))
        # What a GNOME session gives its programs.
        self.program_environment = dict(self.environment, WAYLAND_DISPLAY="wayland-0", DISPLAY=":0",
                                        XDG_CURRENT_DESKTOP="GNOME", XDG_SESSION_TYPE="wayland")

    def x_authority(self):
        """The X authority of XWayland, which mutter writes once it starts it."""
        found = wait_for("XWayland's authority file",
                         lambda: glob.glob(os.path.join(self.runtime, ".mutter-Xwaylandauth.*")))
        return found[0]

    def eval(self, script):
        """The value of the JavaScript expression `script` inside the shell, which hands it out as
        JSON."""
        shell = self.bus.get_object("org.gnome.Shell", "/org/gnome/Shell")
        ok, answer = shell.Eval(f"({script})", dbus_interface="org.gnome.Shell")
        if not ok:
            raise Failure(f"the shell refused {script}: {answer}")
        return json.loads(answer) if answer else None

    def _start_input(self):
        desktop = self.bus.get_object("org.gnome.Mutter.RemoteDesktop",
                                      "/org/gnome/Mutter/RemoteDesktop")
        path = desktop.CreateSession(dbus_interface="org.gnome.Mutter.RemoteDesktop")
        self.input = dbus.Interface(self.bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                                    "org.gnome.Mutter.RemoteDesktop.Session")
        self.input.Start()
        # The seat gains the session's keyboard at its first key, and that key goes nowhere.
        self.key(SHIFT)

    def move_to(self, x, y):
        """Moves the pointer to the screen point (x, y). Relative motion from a known point needs
        no screen-cast stream: the pointer stops at the screen's edge."""
        width, height = SCREEN
        corner = [width - 1, height - 1]
        self.input.NotifyPointerMotionRelative(dbus.Double(2 * width), dbus.Double(2 * height))
        wait_for("the pointer in the corner", lambda: self.eval("global.get_pointer()")[:2] == corner, 5)
        self.input.NotifyPointerMotionRelative(dbus.Double(x - corner[0]), dbus.Double(y - corner[1]))
        wait_for(f"the pointer at {x},{y}", lambda: self.eval("global.get_pointer()")[:2] == [x, y], 5)

    def click_x_window(self, window, x, y, modal_parent=False):
        """Clicks the X window (a frame too) at the screen point (x, y) once the screen shows the
        window of mutter's id `window` there and XWayland has the pointer there: a window moved
        or raised is drawn there only with the next frame, and until then the stage and XWayland
        send the button to the window drawn before; before XWayland has the pointer, the button
        goes to where it last had it. GNOME Shell 48 keeps the pointer from the parent of a modal
        dialog (`modal_parent`), so XWayland may never have it there: the click is sent all the
        same."""
        wait_for(f"the window under {x},{y}", lambda: self.eval(
            "(w => w && w.get_compositor_private().contains(global.stage.get_actor_at_pos("
            f"imports.gi.Clutter.PickMode.REACTIVE, {x}, {y})))(global.display.list_all_windows()"
            f".find(w => w.get_id() == {window}))"), 5)
        environment = dict(self.program_environment, XAUTHORITY=self.x_authority())

        def arrived():
            where = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=environment,
                                   capture_output=True, text=True).stdout.split()
            return f"X={x}" in where and f"Y={y}" in where

        # XWayland learns of the pointer from motion over its windows only: a window that had
        # not taken input yet when the pointer came needs the motion again.
        for _ in range(5):
            self.move_to(x, y)
            try:
                wait_for(f"XWayland's pointer at {x},{y}", arrived, 1)
                break
            except Failure:
                pass
        else:
            if not modal_parent:
                raise Failure(f"XWayland's pointer never came to {x},{y}")
        # And once the stage has found the actor under it, which comes with the next frame.
        wait_for(f"the stage to see the pointer at {x},{y}", lambda: self.eval(
            "(stage => stage.get_device_actor(imports.gi.Clutter.get_default_backend()"
            ".get_default_seat().get_pointer(), null) === stage.get_actor_at_pos("
            f"imports.gi.Clutter.PickMode.REACTIVE, {x}, {y}))(global.stage)"), 5)
        self.input.NotifyPointerButton(dbus.Int32(BUTTON_LEFT), True)
        # Held as a hand holds it: mutter takes a press on a title bar for the start of a move
        # and may drop one whose release comes with it.
        time.sleep(0.05)
        self.input.NotifyPointerButton(dbus.Int32(BUTTON_LEFT), False)

    def key(self, *keysyms):
        """Presses the keys named by their X keysyms together, then lets them go."""
        for keysym in keysyms:
            self.input.NotifyKeyboardKeysym(dbus.UInt32(keysym), True)
        for keysym in reversed(keysyms):
            self.input.NotifyKeyboardKeysym(dbus.UInt32(keysym), False)
