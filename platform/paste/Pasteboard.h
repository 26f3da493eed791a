#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orv {

// The desktop's general pasteboard: one plain-text item.
class Pasteboard {
public:
  virtual ~Pasteboard() = default;
  // Clears what the pasteboard holds and puts `text` on it as plain text only.
  virtual void setString(const std::string& text) = 0;
  // The plain text it holds; none when it holds no text.
  virtual std::optional<std::string> string() const = 0;
  // Whether this desktop lets the application set the clipboard for other applications.
  virtual bool isAvailable() { return true; }
  // Puts `text` on the X11 PRIMARY selection too (what xterm pastes on Shift+Insert); false
  // where this pasteboard has none.
  virtual bool setPrimary(const std::string& text) { return false; }
  // Runs `then` once other applications can read what setString (and setPrimary) put on: at
  // once where the pasteboard is the desktop's own, later where the desktop copies it over
  // first (a paste pressed before that would paste what was there before).
  virtual void whenOffered(std::function<void()> then) { then(); }
  // Runs `then`, on any thread, at the first time after this call that another application
  // reads what this pasteboard offers (the clipboard, or the PRIMARY selection set with it); at
  // once where the pasteboard cannot tell. It may never run (nothing reads): callers bound the
  // wait. A paste reads after its key press has been handled, so a text put on before that
  // read would be pasted in place of the one the keys were for.
  virtual void whenRead(std::function<void()> then) { then(); }
};

} // namespace orv
