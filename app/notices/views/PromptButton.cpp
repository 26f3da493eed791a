/*
 * Lays a spinner over an ordinary push button: setBusy stores the state and asks for a repaint,
 * and paintEvent reads it back.
 */
#include "app/notices/views/PromptButton.h"

#include "app/account/views/ProgressSpinner.h"

#include <QPainter>

namespace orv {

PromptButton::PromptButton(const QString& title, Clock& clock, QWidget* parent)
    : QPushButton(title, parent), spinner_(new ProgressSpinner(*this, clock)) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

void PromptButton::setBusy(bool busy, const QColor& spinnerColour, double spinnerLeft) {
  busy_ = busy;
  spinnerLeft_ = spinnerLeft;
  spinnerColour_ = spinnerColour;
  spinner_->setRunning(busy);
  update();
}

void PromptButton::paintEvent(QPaintEvent* event) {
  // The base class paints first so that the spinner lands on top of the button's background.
  QPushButton::paintEvent(event);
  if (!busy_)
    return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Centred vertically: a height of 40 puts the top at 12.
  spinner_->paint(p, QRectF(spinnerLeft_, (height() - 16) / 2.0, 16, 16), spinnerColour_);
}

} // namespace orv
