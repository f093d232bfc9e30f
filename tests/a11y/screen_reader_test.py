#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a screen reader reads it over AT-SPI: the window, its buttons and the labelled time
# and score; the events that announce a new name, time and score; the boxes at the end of a game;
# the About and Options dialogs. Prints the tree it read.
import argparse
import os
import sys

from desktop_session import DesktopSession, TestFailure, wait_for

GAME_SECONDS = 60


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def labelled_value(window, caption_text):
    """The label a caption labels, and the caption, through the label-for relation."""
    import atspi_client as client
    caption = client.find(window, "label", caption_text)
    check(caption is not None, f"no label \"{caption_text}\"")
    for kind, targets in client.relations_of(caption):
        if kind == "label for" and targets:
            value = targets[0]
            back = [t.name for k, ts in client.relations_of(value) if k == "labelled by" for t in ts]
            check(caption_text in back, f"\"{caption_text}\" labels a value that is not labelled by it")
            return value
    raise TestFailure(f"the label \"{caption_text}\" labels nothing: a reader cannot tell what its number is")


def check_game_window(client, app):
    window = client.find(app, "frame", "Burrowix")
    check(window is not None, "the game window is not a frame named \"Burrowix\"")
    buttons = [b.name for b in client.walk(window) if client.role(b) == "push button"]
    check(buttons == ["Start", "About", "Option"], f"push buttons {buttons}")
    time_value = labelled_value(window, "時間 :")
    score_value = labelled_value(window, "得点 :")
    check(time_value.name == "0" and score_value.name == "0", "time and score start at 0")
    return window, time_value, score_value


def play_to_the_end(client, window, time_value, score_value):
    """Starts a game, hits heads until the score changes, and reads the boxes at its end; each
    change of the button's name, the time and the score must reach the reader as an event."""
    events = client.EventLog()
    client.press(client.find(window, "push button", "Start"))

    def announced(what, role_name, name):
        return events.wait(f"{what} announced", lambda kind, role, event_name, text, data:
                           kind.endswith("accessible-name") and role == role_name and event_name == name())

    announced("the Start button's new name \"Stop\"", "push button", lambda: "Stop")
    wait_for("the clock to move", lambda: time_value.name not in ("", "0"), pump=client.pump)
    announced("the new time", "label", lambda: time_value.name)

    # Heads rise at random: press the holes in turn until one is hit.
    holes = client.hole_centres(window)
    presses = [0]

    def hit():
        client.click(*holes[presses[0] % len(holes)])
        presses[0] += 1
        return score_value.name not in ("", "0")

    wait_for("a head hit (the score label changed)", hit, deadline=GAME_SECONDS - 5, pump=client.pump)
    announced("the new score", "label", lambda: score_value.name)
    print(f"score {score_value.name} after {presses[0]} presses, time and score changes announced")

    # The boxes at the end of the game, each with its text and an OK button, one after another,
    # until the button is Start again.
    texts = []
    end = GAME_SECONDS + 60
    while True:
        box = wait_for("the next box at the end of the game",
                       lambda: open_box(client) or (start_name(client, window) == "Start" and texts and "done"),
                       deadline=end, pump=client.pump)
        end = 60
        if box == "done":
            break
        print("box:", " | ".join(client.describe(box)))
        text = box_text(client, box)
        ok = client.find(box, "push button", "OK")
        check(text, "a box without a text")
        check(ok is not None, "a box without an OK button")
        texts.append(text)
        client.press(ok)
        wait_for("the box to close", lambda: box_text(client, open_box(client)) != text, pump=client.pump)
    events.close()
    check(texts[0].startswith("得点 "), f"the first box tells the score: {texts}")
    check(any("tokuten.txt" in t for t in texts), f"a box tells where the score went: {texts}")
    return texts


def open_box(client):
    """The message box on the screen, if one is."""
    for accessible in client.children(client.application("burrowix")):
        try:
            if client.role(accessible) in ("alert", "dialog") and accessible.name not in (
                    "About Burrowix", "Burrowix Option"):
                return accessible
        except Exception:  # a window that closed while we looked
            continue
    return None


def box_text(client, box):
    """The text a message box shows, or None without a box."""
    try:
        labels = [a.name for a in client.walk(box) if client.role(a) == "label" and a.name]
    except Exception:  # the box closed while it was read
        return None
    return labels[0] if labels else None


def start_name(client, window):
    buttons = [b for b in client.walk(window) if client.role(b) == "push button"]
    return buttons[0].name if buttons else None


def check_about(client, app, window):
    client.press(client.find(window, "push button", "About"))
    dialog = client.wait_find(client.application("burrowix"), "dialog", "About Burrowix")
    print("\n".join(client.describe(dialog)))
    links = [a.name for a in client.walk(dialog) if client.role(a) == "link"]
    check(len(links) == 3 and all(links), f"the About dialog's three links: {links}")
    labels = [a.name for a in client.walk(dialog) if client.role(a) == "label"]
    check("作者の記録は4800点です。" in labels and all(labels), f"the About dialog's labels: {labels}")
    client.press(client.find(dialog, "push button", "OK"))
    wait_for("the About dialog to close",
             lambda: client.find(client.application("burrowix"), "dialog", "About Burrowix") is None, pump=client.pump)


def check_options(client, app, window):
    client.press(client.find(window, "push button", "Option"))
    dialog = client.wait_find(client.application("burrowix"), "dialog", "Burrowix Option")
    print("\n".join(client.describe(dialog)))
    fields = [a.name for a in client.walk(dialog) if client.role(a) == "text"]
    check(len(fields) == 2 and all(fields), f"the Options dialog's file name fields: {fields}")
    radios = [a.name for a in client.walk(dialog) if client.role(a) == "radio button"]
    check(len(radios) == 4 and all(radios), f"the Options dialog's choices: {radios}")
    cancel = next(b for b in client.walk(dialog) if client.role(b) == "push button" and "キャンセル" in b.name)
    client.press(cancel)
    wait_for("the Options dialog to close",
             lambda: client.find(client.application("burrowix"), "dialog", "Burrowix Option") is None, pump=client.pump)


def main():
    parser = argparse.ArgumentParser(description="Reads and plays the game through AT-SPI, as a screen reader does.")
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("build_folder", nargs="?", help="a build tree: its program runs from a scratch copy")
    where.add_argument("--installed", metavar="PROGRAM", help="an installed program, run where it is")
    parser.add_argument("--start-stop", action="store_true", help="only start a game and stop it")
    parser.add_argument("--own-home", action="store_true", help="play in the user's own home")
    options = parser.parse_args()

    with DesktopSession(own_home=options.own_home) as session:
        if options.installed:
            program = options.installed
            data_home = session.env.get("XDG_DATA_HOME") or os.path.join(session.env["HOME"], ".local", "share")
            score_file = os.path.join(data_home, "Burrowix", "tokuten.txt")
        else:
            program = os.path.join(session.program_folder(options.build_folder), "burrowix")
            score_file = os.path.join(os.path.dirname(program), "tokuten.txt")
        game_env = dict(session.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                        SDL_AUDIODRIVER="dummy")
        game = session.run([program], env=game_env)
        import atspi_client as client
        app = client.application("burrowix")
        client.wait_find(app, "push button", "Option")
        print("The tree as the reader read it:")
        print("\n".join(client.describe(app)))
        window, time_value, score_value = check_game_window(client, app)

        if options.start_stop:
            start_and_stop(client, window, time_value)
        else:
            texts = play_to_the_end(client, window, time_value, score_value)
            print("boxes at the end of the game:", texts)
            check(os.path.exists(score_file), f"the result was written to {score_file}")
            check_about(client, app, window)
            check_options(client, app, window)
        check(game.poll() is None, "the game is still running")
    print("PASS")


def start_and_stop(client, window, time_value):
    client.press(client.find(window, "push button", "Start"))
    stop = client.wait_find(window, "push button", "Stop")
    wait_for("the clock to move", lambda: time_value.name not in ("", "0"), pump=client.pump)
    client.press(stop)
    client.wait_find(window, "push button", "Start")
    wait_for("the clock to go back to 0", lambda: time_value.name == "0", pump=client.pump)
    print("a game started and stopped")


if __name__ == "__main__":
    try:
        main()
    except TestFailure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
