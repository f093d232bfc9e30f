# SPDX-License-Identifier: GPL-3.0-or-later
# A private desktop for reading the game as a screen reader does: a virtual X server, a session
# bus, the accessibility bus and its registry, and the game in a scratch program folder. Every
# process it starts is ended when the session closes, whatever happened in between.
import os
import shutil
import signal
import subprocess
import tempfile
import time

DEADLINE = 60.0  # seconds for anything the desktop or the game has to do


class TestFailure(Exception):
    pass


def wait_for(what, condition, deadline=DEADLINE, pump=None):
    """Waits until condition() is true (returning its value), or fails after the deadline."""
    end = time.monotonic() + deadline
    while True:
        if pump:
            pump()
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise TestFailure(f"timed out after {deadline:.0f} s waiting for {what}")
        time.sleep(0.05)


def find_tool(*candidates):
    for candidate in candidates:
        path = shutil.which(candidate) or (candidate if os.access(candidate, os.X_OK) else None)
        if path:
            return path
    raise TestFailure(f"none of {', '.join(candidates)} is installed")


class DesktopSession:
    """Context manager: Xvfb + session bus + accessibility bus; run() starts programs in it."""

    screen = "640x480x24"  # the X server's screen

    def __init__(self, own_home=False):
        """With own_home the game keeps the user's home and data folders, as a player's game does;
        otherwise everything it writes goes to scratch folders."""
        self.processes = []
        self.scratch = tempfile.mkdtemp(prefix="burrowix-desktop-")
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"):
            self.env.pop(name, None)
        runtime = os.path.join(self.scratch, "runtime")
        os.mkdir(runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime
        if not own_home:
            for name, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                                 ("windir", "windows")):
                self.env[name] = os.path.join(self.scratch, folder)
                os.mkdir(self.env[name])

    def __enter__(self):
        try:
            self._start_display()
            self._start_buses()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start_display(self):
        read_end, write_end = os.pipe()
        xvfb = find_tool("Xvfb")
        # -noreset: by default the server resets whenever its last client leaves (the accessibility
        # bus's launcher may connect and leave early) and drops a client that connects meanwhile; a
        # nested weston once lost its connection right after making it, on a busy machine.
        self.run([xvfb, "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten", "tcp",
                  "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        end = time.monotonic() + DEADLINE
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                if time.monotonic() > end:
                    raise TestFailure("Xvfb did not start")
                chunk = pipe.read(1)
                if not chunk:
                    raise TestFailure("Xvfb ended before it said its display")
                number += chunk
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def _start_buses(self):
        dbus = self.run([find_tool("dbus-daemon"), "--session", "--nofork", "--print-address=1"],
                        stdout=subprocess.PIPE)
        address = dbus.stdout.readline().decode().strip()
        if not address:
            raise TestFailure("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # The launcher owns org.a11y.Bus on the session bus and starts the accessibility bus, whose
        # registry it starts on demand; Qt and the client both ask it for the bus's address.
        self.run([find_tool("/usr/libexec/at-spi-bus-launcher", "at-spi-bus-launcher"), "--launch-immediately"])
        wait_for("the accessibility bus", self._a11y_bus_address)
        # The client in this process finds the buses (and pyatspi the display) through these.
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            if name in self.env:
                os.environ[name] = self.env[name]
            else:
                os.environ.pop(name, None)

    def _a11y_bus_address(self):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, text=True, timeout=DEADLINE)
        return result.returncode == 0 and result.stdout.strip()

    def run(self, command, **options):
        options.setdefault("env", self.env)
        options.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(command, start_new_session=True, **options)
        self.processes.append(process)
        return process

    def program_folder(self, build_folder):
        """A copy of the program's folder (program, audio module, media) in the scratch folder,
        so that the result file the game writes beside itself stays out of the build tree."""
        folder = os.path.join(self.scratch, "program")
        os.mkdir(folder)
        for name in ("burrowix", "burrowix-audio.so", "bgm.mid", "hit.wav"):
            shutil.copy2(os.path.join(build_folder, name), folder)
        return folder

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
            if process.stdout:
                process.stdout.close()
        self.processes.clear()
        shutil.rmtree(self.scratch, ignore_errors=True)
