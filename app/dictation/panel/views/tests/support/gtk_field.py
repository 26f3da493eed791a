#!/usr/bin/env python3
# A native Wayland GTK window with one text field for the Wayland delivery tests: titled by its
# argument, it says "key" for every key press that reaches it and "text: ..." after every change.
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402


def main():
    window = Gtk.Window(title=sys.argv[1] if len(sys.argv) > 1 else "GTK field")
    field = Gtk.Entry()
    window.add(field)
    field.connect("key-press-event", lambda *_: print("key", flush=True) and False)
    field.connect("changed", lambda f: print("text: " + f.get_text(), flush=True))
    window.connect("destroy", Gtk.main_quit)
    window.set_default_size(640, 80)
    window.show_all()
    field.grab_focus()
    Gtk.main()


main()
