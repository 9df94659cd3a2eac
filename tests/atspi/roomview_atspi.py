#!/usr/bin/python3
"""Reads Robik3D's window as a screen reader does, over AT-SPI: the room view's words, an arrow
key, and the words and the name-changed event that follow it. Exit 0 on success, 1 on a fault."""
import sys
import time

import pyatspi
from gi.repository import GLib

STARTED = "Robik helye: 1. oszlop, 1. sor."
AFTER_STEP = "Robik helye: 2. oszlop, 1. sor."
UP_KEYSYM = 0xFF52


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def find_app(name, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        pump(0.2)
    return None


def find(node, test, depth=0):
    if node is None or depth > 30:
        return None
    try:
        if test(node):
            return node
        for child in node:
            found = find(child, test, depth + 1)
            if found is not None:
                return found
    except Exception:  # an object that went away while walked
        return None
    return None


def fail(message):
    print("atspi check: " + message)
    sys.exit(1)


def main():
    app = find_app("Robik3D for Windows", 30)
    if app is None:
        names = [a.name for a in pyatspi.Registry.getDesktop(0) if a is not None]
        fail("Robik3D is not on the accessibility bus (there: %r)" % names)
    room = None
    end = time.monotonic() + 20
    while room is None and time.monotonic() < end:
        room = find(app, lambda n: n.name.startswith("Robik helye:"))
        if room is None:
            pump(0.2)
    if room is None:
        fail("no object tells where Robik is")
    if not room.name.startswith(STARTED):
        fail("the room view says %r at the start" % room.name)
    print("atspi check: at the start: " + room.name)

    changes = []

    def on_name(event):
        if event.source is not None and event.source.name.startswith("Robik helye:"):
            changes.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    # The key goes to the window under the pointer: there is no window manager to give focus.
    frame = app[0]
    x, y = frame.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)
    width, height = frame.queryComponent().getSize()
    pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, "abs")
    pump(0.5)
    pyatspi.Registry.generateKeyboardEvent(UP_KEYSYM, None, pyatspi.KEY_SYM)
    end = time.monotonic() + 10
    while time.monotonic() < end and not (changes and room.name.startswith(AFTER_STEP)):
        pump(0.1)
    if not room.name.startswith(AFTER_STEP):
        fail("after the Up key the room view says %r" % room.name)
    if not any(change.startswith(AFTER_STEP) for change in changes):
        fail("no name-changed event arrived for the step")
    print("atspi check: after the Up key: " + room.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
