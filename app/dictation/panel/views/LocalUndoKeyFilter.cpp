/*
 * Hands Z, T and Escape presses to the handler as KeyEvents, and lets every other event pass on to
 * Qt untouched.
 */
#include "app/dictation/panel/views/LocalUndoKeyFilter.h"

#include <QKeyEvent>

namespace orv {

std::optional<KeyEvent> LocalUndoKeyFilter::undoKey(int key, Qt::KeyboardModifiers modifiers) {
  uint16_t code;
  switch (key) {
  case Qt::Key_Z:
    code = KeyCode::z;
    break;
  case Qt::Key_T:
    code = KeyCode::t;
    break;
  case Qt::Key_Escape:
    code = KeyCode::escape;
    break;
  default:
    return std::nullopt;
  }
  // Alt becomes option and the Meta key becomes command; Ctrl+Shift+Z gives code z with the
  // control and shift flags. Other modifiers, such as the keypad's, are dropped.
  uint64_t flags = 0;
  if (modifiers & Qt::ShiftModifier)
    flags |= ModifierFlag::shift;
  if (modifiers & Qt::ControlModifier)
    flags |= ModifierFlag::control;
  if (modifiers & Qt::AltModifier)
    flags |= ModifierFlag::option;
  if (modifiers & Qt::MetaModifier)
    flags |= ModifierFlag::command;
  return KeyEvent{flags, code, false};
}

bool LocalUndoKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  // Each press reaches the window first and then its widgets: look at it once, at the window.
  if (event->type() != QEvent::KeyPress || !handler_ || !watched->isWindowType())
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  auto undo = undoKey(key->key(), key->modifiers());
  if (!undo)
    return false;
  undo->isRepeat = key->isAutoRepeat();
  // A true result ends the delivery, so no widget sees the press.
  return handler_(*undo);
}

} // namespace orv
