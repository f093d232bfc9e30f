# SPDX-License-Identifier: GPL-3.0-or-later
# Reading and driving the game through AT-SPI with pyatspi, as a screen reader does: finding the
# game's accessible objects, printing the tree, pressing buttons and collecting the events a
# reader announces. Import it only once the desktop session has set the bus addresses.
import pyatspi
from gi.repository import GLib

from desktop_session import TestFailure, wait_for

# Where the holes are in the game window's client area, and how big a head is.
FIELD_ORIGIN = 30
PITCH = 60
HEAD_SIZE = 32


def pump():
    """Delivers the events that came from the accessibility bus."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def role(accessible):
    """The role's name; "" for an object that went away (a window that closed) meanwhile."""
    try:
        return accessible.getRoleName()
    except Exception:
        return ""


def children(accessible):
    try:
        return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
    except Exception:  # an object that went away while we looked
        return []


def walk(accessible):
    yield accessible
    for child in children(accessible):
        if child is not None:
            yield from walk(child)


def text_of(accessible):
    try:
        text = accessible.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return None


def relations_of(accessible):
    found = []
    for relation in accessible.getRelationSet():
        targets = [relation.getTarget(i) for i in range(relation.getNTargets())]
        found.append((pyatspi.relationToString(relation.getRelationType()), targets))
    return found


def describe(accessible, depth=0):
    """The tree as a reader's log shows it: role, name, text where it differs, relations."""
    line = f"{'  ' * depth}{role(accessible)} \"{accessible.name}\""
    text = text_of(accessible)
    if text is not None and text != accessible.name:
        line += f" text=\"{text}\""
    for kind, targets in relations_of(accessible):
        line += f" {kind}→" + ",".join(f"\"{t.name}\"" for t in targets)
    lines = [line]
    for child in children(accessible):
        lines += describe(child, depth + 1)
    return lines


def application(name, deadline=None):
    def found():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and app.name == name and app.childCount > 0:
                return app
        return None
    return wait_for(f"the application \"{name}\" on the accessibility bus", found, **({"deadline": deadline} if deadline else {}))


def find(root, role_name, name=None):
    for accessible in walk(root):
        try:
            if role(accessible) == role_name and (name is None or accessible.name == name):
                return accessible
        except Exception:  # gone while we looked
            continue
    return None


def wait_find(root, role_name, name=None, deadline=None):
    label = f"a {role_name}" + (f" named \"{name}\"" if name is not None else "")
    options = {"deadline": deadline} if deadline else {}
    return wait_for(label, lambda: find(root, role_name, name), pump=pump, **options)


def press(accessible):
    """Presses a button or link with its first action, as a reader's "activate" does."""
    action = accessible.queryAction()
    if action.nActions < 1:
        raise TestFailure(f"{role(accessible)} \"{accessible.name}\" has no action")
    action.doAction(0)


def hole_centres(window):
    """The middle of every hole on the screen, from the window's place as AT-SPI gives it."""
    extents = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return [(extents.x + FIELD_ORIGIN + PITCH * (i % 3) + HEAD_SIZE // 2,
             extents.y + FIELD_ORIGIN + PITCH * (i // 3) + HEAD_SIZE // 2) for i in range(9)]


def click(x, y):
    pyatspi.Registry.generateMouseEvent(x, y, pyatspi.MOUSE_B1C)


class EventLog:
    """Collects the name and text changes a reader would announce."""

    KINDS = ("object:property-change:accessible-name", "object:text-changed:insert")

    def __init__(self):
        self.events = []
        for kind in self.KINDS:
            pyatspi.Registry.registerEventListener(self._record, kind)

    def _record(self, event):
        try:
            source = event.source
            self.events.append((event.type, role(source), source.name, text_of(source), event.any_data))
        except Exception:
            pass

    def close(self):
        for kind in self.KINDS:
            pyatspi.Registry.deregisterEventListener(self._record, kind)

    def wait(self, what, matches, deadline=None):
        """The first event that matches(type, role, name, text, data), waiting for it."""
        def found():
            for event in self.events:
                if matches(*event):
                    return event
            return None
        options = {"deadline": deadline} if deadline else {}
        return wait_for(what, found, pump=pump, **options)
