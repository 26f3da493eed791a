#pragma once

#include "platform/paste/Pasteboard.h"

#include <chrono>

namespace orv {

// The X11 CLIPBOARD selection through Qt: this process owns it after setString (PRIMARY after
// setPrimary) and serves it from the Qt event loop. Main thread only, with a QGuiApplication
// running. On XWayland the compositor copies the selection for its native Wayland clients only
// after it has asked this process what the selection holds; whenOffered waits for that ask,
// of each selection set since the last.
// A read of the PRIMARY selection set after the clipboard counts as a read of the clipboard's text.
class QtPasteboard final : public Pasteboard {
public:
  // How long a paste waits for the compositor to take a selection over (a loaded machine).
  explicit QtPasteboard(std::chrono::milliseconds offerBound = std::chrono::milliseconds(500))
      : offerBound_(offerBound) {}
  void setString(const std::string& text) override;
  bool setPrimary(const std::string& text) override;
  std::optional<std::string> string() const override;
  void whenOffered(std::function<void()> then) override;
  // On the main thread, when Qt serves another program's request for the text.
  void whenRead(std::function<void()> then) override;

private:
  std::chrono::milliseconds offerBound_;
};

} // namespace orv
