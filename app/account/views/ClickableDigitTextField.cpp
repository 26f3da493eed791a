/*
 * Lets two optional callbacks see a click or a Backspace before QLineEdit does.
 */
#include "app/account/views/ClickableDigitTextField.h"

#include <QKeyEvent>

namespace orv {

ClickableDigitTextField::ClickableDigitTextField(QWidget* parent) : QLineEdit(parent) {}

void ClickableDigitTextField::mousePressEvent(QMouseEvent* event) {
  if (onTap)
    onTap();
  QLineEdit::mousePressEvent(event);
}

void ClickableDigitTextField::keyPressEvent(QKeyEvent* event) {
  // Only a Backspace without modifiers is offered; a false answer falls through to the normal
  // deletion.
  if (deleteBackward && event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier &&
      deleteBackward()) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

} // namespace orv
