#!/usr/bin/env python3
"""Answers a window through the accessibility tree, as a user of a screen reader would:
   atspi_press.py APP WINDOW [--toggle NAME] BUTTON
APP: part of the application's accessible name; WINDOW: the window's name, or "" for any;
--toggle: a check box or switch to turn on first; BUTTON: the button to press (its name, or
the end of it: GTK names "_Share Share"). Waits up to 150 s (a loaded machine) for the
button to be pressable; prints "pressed" and exits 0 once it is pressed, else exits 1."""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TOGGLES = (Atspi.Role.CHECK_BOX, Atspi.Role.TOGGLE_BUTTON)


def find(node, wanted, depth=0):
    if node is None or depth > 16:
        return None
    try:
        if wanted(node):
            return node
        for i in range(node.get_child_count()):
            found = find(node.get_child_at_index(i), wanted, depth + 1)
            if found:
                return found
    except gi.repository.GLib.Error:
        pass
    return None


def act(node, action):
    actions = node.get_action_iface()
    if actions is None:
        return False
    for i in range(actions.get_n_actions()):
        if actions.get_action_name(i) == action:
            return actions.do_action(i)
    return False


def named(node, name):
    text = node.get_name() or ""
    return text == name or text.endswith(" " + name)


def window(app_name, window_name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is None or app_name.lower() not in (app.get_name() or "").lower():
                continue
            for j in range(app.get_child_count()):
                w = app.get_child_at_index(j)
                if w is not None and (not window_name or w.get_name() == window_name):
                    yield w
        except gi.repository.GLib.Error:
            continue


def main():
    args = sys.argv[1:]
    toggle = None
    if "--toggle" in args:
        at = args.index("--toggle")
        toggle = args[at + 1]
        del args[at : at + 2]
    app_name, window_name, button_name = args
    end = time.time() + 150
    while time.time() < end:
        for w in window(app_name, window_name):
            if toggle:
                box = find(w, lambda n: n.get_role() in TOGGLES and named(n, toggle))
                if box is None:
                    continue
                if not box.get_state_set().contains(Atspi.StateType.CHECKED):
                    act(box, "toggle") or act(box, "click") or act(box, "Toggle") or act(box, "Press")
            button = find(w, lambda n: n.get_role() == Atspi.Role.PUSH_BUTTON and named(n, button_name))
            if button is None or not button.get_state_set().contains(Atspi.StateType.SENSITIVE):
                continue
            if act(button, "click") or act(button, "Press") or act(button, "press"):
                print("pressed", flush=True)
                return 0
        time.sleep(0.2)
    return 1


if __name__ == "__main__":
    sys.exit(main())
