# A native GTK 3 window with one text field for the Wayland desktop tests, saying what the Qt
# one says: "focused" once the field has the keyboard focus, "key" for every key that reaches
# it and "text: ..." after every change.
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def main():
    title = sys.argv[1] if len(sys.argv) > 1 else "Text window"
    window = Gtk.Window(title=title)
    window.set_default_size(640, 120)
    window.connect("destroy", Gtk.main_quit)
    field = Gtk.Entry()
    field.get_accessible().set_name(title + " field")
    said = []

    def focused(*_):
        if not said:
            said.append(True)
            say("focused")
        return False

    field.connect("focus-in-event", focused)
    field.connect("key-press-event", lambda *_: say("key") or False)
    field.connect("changed", lambda entry: say("text: " + entry.get_text()))
    window.add(field)
    window.show_all()
    field.grab_focus()
    if field.has_focus() and window.is_active():
        focused()
    Gtk.main()


if __name__ == "__main__":
    main()
