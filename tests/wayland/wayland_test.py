#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a native Wayland client of a real compositor (weston, headless): the window's
# application id and title, a game run, the dialogs opened as dialogs of the game window and
# closed again, and a picture of the screen. What the client said to the compositor is read from
# its own protocol log (WAYLAND_DEBUG). Buttons are pressed over AT-SPI, as the headless compositor
# has no input devices. The game window's picture in the compositor's screen must be the one the
# same game shows under X11. Then the window is closed with the close button of its title bar,
# clicked with a pointer: in a weston whose screen is a window of an X server, whose pointer it
# takes. Usage: wayland_test.py BUILD_FOLDER APP_ID [SCREENSHOT.png]
import os
import re
import shutil
import subprocess
import sys

from PIL import Image, ImageChops, ImageGrab

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "a11y"))
from desktop_session import DEADLINE, DesktopSession, TestFailure, find_tool, wait_for  # noqa: E402


class WaylandSession(DesktopSession):
    """A desktop whose display is a headless weston instead of an X server."""

    def _start_display(self):
        socket = "wayland-burrowix"
        self.weston_log = os.path.join(self.scratch, "weston.log")
        # --debug lets weston-screenshooter take its picture without a shell granting it.
        self.weston = self.run([find_tool("weston"), "--backend=headless-backend.so", "--use-pixman",
                                "--width=640", "--height=480", f"--socket={socket}", "--idle-time=0",
                                "--debug", f"--log={self.weston_log}"])
        path = os.path.join(self.env["XDG_RUNTIME_DIR"], socket)
        wait_for("weston's socket", lambda: os.path.exists(path) or weston_died(self))
        self.env["WAYLAND_DISPLAY"] = socket


def weston_died(session):
    """Fails with weston's log if the session's weston has ended."""
    if session.weston.poll() is not None:
        with open(session.weston_log, errors="replace") as log:
            raise TestFailure(f"weston ended ({session.weston.returncode}):\n{log.read()}")
    return False


class NestedWaylandSession(DesktopSession):
    """A desktop whose display is a weston shown in a window of an X server, which takes that
    server's pointer: its clients can be clicked."""

    # Wider than weston's screen, whose window sits at the top left: the pointer waits to the
    # right of it. Over weston's screen it would be drawn by weston, over the game window
    # wherever weston happened to place it.
    screen = "1024x480x24"
    pointer_away = (1000, 240)

    def _start_display(self):
        super()._start_display()
        subprocess.run([find_tool("xdotool"), "mousemove", *map(str, self.pointer_away)],
                       env=self.env, check=True, timeout=DEADLINE)
        socket = "wayland-burrowix-nested"
        self.weston_log = os.path.join(self.scratch, "weston.log")
        # No fade-in at start: its black cover stays until weston's own desktop client is ready,
        # which a busy machine can hold back past the deadline.
        config = os.path.join(self.scratch, "weston.ini")
        with open(config, "w") as ini:
            ini.write("[shell]\nstartup-animation=none\n")
        self.weston = self.run([find_tool("weston"), "--backend=x11-backend.so", "--use-pixman",
                                "--width=640", "--height=480", f"--socket={socket}", "--idle-time=0",
                                f"--config={config}", f"--log={self.weston_log}"])
        path = os.path.join(self.env["XDG_RUNTIME_DIR"], socket)
        wait_for("the nested weston's socket", lambda: os.path.exists(path) or weston_died(self))
        self.env["WAYLAND_DISPLAY"] = socket


class ProtocolLog:
    """The client's side of the conversation, as WAYLAND_DEBUG=1 writes it to standard error."""

    def __init__(self, path):
        self.path = path

    def lines(self):
        with open(self.path, errors="replace") as log:
            return [line for line in log if "->" in line]

    def toplevels(self):
        """Per xdg_toplevel object: its id, app id, title and parent, in the order they came."""
        found = {}
        for line in self.lines():
            match = re.search(r"-> xdg_toplevel@(\d+)\.(set_app_id|set_title|set_parent|destroy)\((.*)\)", line)
            if not match:
                continue
            number, request, argument = match.groups()
            entry = found.setdefault(number, {"id": number})
            entry[request] = argument.strip('"') if request != "destroy" else True
        return found


def x11_picture(build_folder):
    """The game window's client area as the game first shows it under X11."""
    with DesktopSession() as session:
        folder = session.program_folder(build_folder)
        display = session.env["DISPLAY"]
        wait_for("the X server to answer", lambda: subprocess.run(
            ["xwininfo", "-display", display, "-root"], capture_output=True, timeout=DEADLINE).returncode == 0)

        def start_game():
            return session.run([os.path.join(folder, "burrowix")],
                               env=dict(session.env, QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="dummy"))
        game = start_game()

        def geometry():
            # This picture is only the yardstick for the Wayland one: a game that could not reach
            # the X server on a busy machine is started again until the deadline.
            nonlocal game
            if game.poll() is not None:
                game = start_game()
                return None
            info = subprocess.run(["xwininfo", "-display", display, "-name", "Burrowix"],
                                  capture_output=True, text=True, timeout=DEADLINE)
            numbers = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height|Map State):\s*(\S+)",
                                      info.stdout, re.MULTILINE))
            if numbers.get("Map State") != "IsViewable":
                return None
            x, y = int(numbers["Absolute upper-left X"]), int(numbers["Absolute upper-left Y"])
            return (x, y, x + int(numbers["Width"]), y + int(numbers["Height"]))

        box = wait_for("the game window on X11", geometry)

        def painted():
            # Painted once the buttons' row is not black any more, and the same twice running.
            first = ImageGrab.grab(bbox=box, xdisplay=display).convert("RGB")
            buttons = first.crop((0, 270, first.width, 300))
            if buttons.getbbox() is None:
                return None
            second = ImageGrab.grab(bbox=box, xdisplay=display).convert("RGB")
            return first if ImageChops.difference(first, second).getbbox() is None else None

        return wait_for("the game window painted on X11", painted)


def locate(small, big):
    """Where the picture small is in big, pixel for pixel, or None."""
    row = small.crop((0, 0, small.width, 1)).tobytes()
    data = big.tobytes()
    stride = big.width * 3
    for y in range(big.height - small.height + 1):
        line = data[y * stride:(y + 1) * stride]
        start = line.find(row)
        while start != -1:
            x = start // 3
            if start % 3 == 0 and x + small.width <= big.width and ImageChops.difference(
                    big.crop((x, y, x + small.width, y + small.height)), small).getbbox() is None:
                return (x, y)
            start = line.find(row, start + 1)
    return None


class BlankCompositor(TestFailure):
    pass


def close_with_the_title_bar(build_folder, x11_window):
    """The game window closed with its own close button, clicked: the game ends at once, cleanly."""
    # Now and then, on a busy machine, the nested weston runs but never draws its screen (it stays
    # black, before any game has started): that compositor is given up for another, once.
    try:
        close_in_a_nested_weston(build_folder, x11_window)
    except BlankCompositor as blank:
        print(f"{blank}; trying another")
        close_in_a_nested_weston(build_folder, x11_window)


def close_in_a_nested_weston(build_folder, x11_window):
    with NestedWaylandSession() as session:
        display = session.env["DISPLAY"]

        def drawn():
            weston_died(session)
            return ImageGrab.grab(xdisplay=display).getbbox() is not None
        try:
            wait_for("the nested weston to draw its screen", drawn)
        except TestFailure as failure:
            raise BlankCompositor(str(failure))
        folder = session.program_folder(build_folder)
        protocol = os.path.join(session.scratch, "protocol.log")
        game_env = dict(session.env, QT_QPA_PLATFORM="wayland", SDL_AUDIODRIVER="dummy", WAYLAND_DEBUG="1")
        game_env.pop("DISPLAY", None)
        with open(protocol, "w") as log:
            game = session.run([os.path.join(folder, "burrowix")], env=game_env, stderr=log)

        def window():
            weston_died(session)
            if game.poll() is not None:
                raise TestFailure(f"the game ended by itself ({game.returncode})")
            return locate(x11_window, ImageGrab.grab(xdisplay=display).convert("RGB"))
        x, y = wait_for("the game window in the nested weston", window)
        # Qt draws the title bar itself; its close button is the last one, 13 px in from the
        # window's right edge and 16 px above its content.
        button = (x + x11_window.width - 13, y - 16)
        subprocess.run([find_tool("xdotool"), "mousemove", str(button[0]), str(button[1]), "click", "1"],
                       env=session.env, check=True, timeout=DEADLINE)
        try:
            status = game.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise TestFailure(f"the game did not end after its close button at {button} was clicked")
        if status != 0:
            raise TestFailure(f"the game ended with status {status} after its window was closed")
        log = ProtocolLog(protocol)
        if not any(t.get("set_title") == "Burrowix" and t.get("destroy") for t in log.toplevels().values()):
            raise TestFailure("the game window's toplevel was not destroyed before the game ended")
        errors = [line for line in open(protocol, errors="replace") if "error" in line.lower() and "wl_display" in line]
        if errors:
            raise TestFailure("protocol errors:\n" + "".join(errors))
        print(f"the close button at {button} closed the window, and the game ended with status 0")


def main(build_folder, app_id, screenshot=None):
    # First the same game under X11, whose bus this process never joins: the client joins one bus.
    x11_window = x11_picture(build_folder) if screenshot else None
    with WaylandSession() as session:
        folder = session.program_folder(build_folder)
        protocol = os.path.join(session.scratch, "protocol.log")
        game_env = dict(session.env, QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                        SDL_AUDIODRIVER="dummy", WAYLAND_DEBUG="1")
        game_env.pop("DISPLAY", None)
        with open(protocol, "w") as log:
            game = session.run([os.path.join(folder, "burrowix")], env=game_env, stderr=log)
        log = ProtocolLog(protocol)

        import atspi_client as client
        app = client.application("burrowix")
        window = client.wait_find(app, "frame", "Burrowix")
        main_window = wait_for("the game window's toplevel with its app id and title",
                               lambda: next((t for t in log.toplevels().values()
                                             if t.get("set_app_id") and t.get("set_title")), None))
        print("game window:", main_window)
        if main_window["set_app_id"] != app_id or main_window["set_title"] != "Burrowix":
            raise TestFailure(f"the game window says app id {main_window['set_app_id']!r} and title "
                              f"{main_window['set_title']!r}, not {app_id!r} and 'Burrowix'")

        # A game runs: Start becomes Stop and the clock moves.
        client.press(client.find(window, "push button", "Start"))
        client.wait_find(window, "push button", "Stop")
        time_value = [a for a in client.walk(window) if client.role(a) == "label"][1]
        wait_for("the clock to move", lambda: time_value.name not in ("", "0"), pump=client.pump)
        client.press(client.find(window, "push button", "Stop"))
        client.wait_find(window, "push button", "Start")

        if screenshot:
            # The picture may lag behind the last paint: shots are taken until the window in it
            # is the X11 window's picture.
            def same_as_x11():
                shot = Image.open(take_screenshot(session, screenshot)).convert("RGB")
                return locate(x11_window, shot)
            where = wait_for("the Wayland window to look as the X11 window does", same_as_x11)
            print(f"the game window's picture at {where} of the Wayland screen is the X11 picture, pixel for pixel")

        # Each dialog is a toplevel whose parent is the game window's, and goes away when closed.
        for button, title, close in (("About", "About Burrowix", "OK"), ("Option", "Burrowix Option", "キャンセル")):
            client.press(client.find(window, "push button", button))
            dialog = client.wait_find(client.application("burrowix"), "dialog", title)
            toplevel = wait_for(f"the {title} toplevel",
                                lambda: next((t for t in log.toplevels().values() if t.get("set_title") == title), None))
            print("dialog:", toplevel)
            expected_parent = f"xdg_toplevel@{main_window['id']}"
            if toplevel.get("set_parent") != expected_parent:
                raise TestFailure(f"{title} has parent {toplevel.get('set_parent')!r}, not {expected_parent}")
            closing = next(b for b in client.walk(dialog) if client.role(b) == "push button" and close in b.name)
            client.press(closing)
            wait_for(f"the {title} toplevel to be destroyed",
                     lambda: log.toplevels()[toplevel["id"]].get("destroy")
                     or any(t.get("destroy") and t.get("set_title") == title for t in log.toplevels().values()))

        if game.poll() is not None:
            raise TestFailure(f"the game ended by itself ({game.returncode})")
        # The compositor has no input devices and no shell to close a window with: the game is
        # ended by the session. Its connection must still have been in order up to here.
        errors = [line for line in open(protocol, errors="replace") if "error" in line.lower() and "wl_display" in line]
        if errors:
            raise TestFailure("protocol errors:\n" + "".join(errors))
    if x11_window:
        close_with_the_title_bar(build_folder, x11_window)
    print("PASS")


def take_screenshot(session, target):
    """weston-screenshooter writes wayland-screenshot-<time>.png into its working folder."""
    shooter = find_tool("weston-screenshooter")
    folder = os.path.join(session.scratch, "shots")
    shutil.rmtree(folder, ignore_errors=True)
    os.mkdir(folder)
    env = dict(session.env)
    env.pop("DISPLAY", None)
    subprocess.run([shooter], cwd=folder, env=env, timeout=DEADLINE, check=False)
    shots = sorted(os.listdir(folder))
    if not shots:
        raise TestFailure("weston-screenshooter took no picture")
    shutil.copy(os.path.join(folder, shots[-1]), target)
    return target


if __name__ == "__main__":
    try:
        main(*sys.argv[1:])
    except TestFailure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
