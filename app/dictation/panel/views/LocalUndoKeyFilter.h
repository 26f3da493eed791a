#pragma once

#include "platform/hotkeys/KeyEvent.h"

#include <QObject>

#include <functional>
#include <optional>

namespace orv {

// The undo keys typed into this application's windows: Z, T and Escape key presses with their
// modifiers go to `handler`, which may consume them. Install it on the application.
class LocalUndoKeyFilter final : public QObject {
public:
  explicit LocalUndoKeyFilter(std::function<bool(const KeyEvent&)> handler)
      : handler_(std::move(handler)) {}

  // The key event the handler gets for a Qt key and its modifiers; none for other keys.
  static std::optional<KeyEvent> undoKey(int key, Qt::KeyboardModifiers modifiers);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::function<bool(const KeyEvent&)> handler_;
};

} // namespace orv
