/*
 * Paints a rounded box behind a frameless, centred line edit, and keeps the edit's position and
 * digit colour in step with the box as its size and palette change.
 */
#include "app/account/views/DigitFieldContainer.h"

#include "app/account/views/AuthPainting.h"
#include "app/account/views/ClickableDigitTextField.h"

#include <QEvent>
#include <QPainter>

namespace orv {

DigitFieldContainer::DigitFieldContainer(QWidget* parent)
    : QWidget(parent), textField_(new ClickableDigitTextField(this)) {
  setFixedSize(boxWidth, boxHeight);
  textField_->setFrame(false);
  textField_->setAlignment(Qt::AlignCenter);
  QFont font;
  font.setPixelSize(24);
  font.setBold(true);
  textField_->setFont(font);
  textField_->setPlaceholderText(QString());
  textField_->setAttribute(Qt::WA_MacShowFocusRect, false);
  // Centred vertically: (56 - 32) / 2 = 12 from the top, and 48 - 8 = 40 wide.
  textField_->setGeometry(4, (boxHeight - 32) / 2, boxWidth - 8, 32);
  applyColors();
}

QColor DigitFieldContainer::borderColor() const {
  return palette().color(QPalette::Mid);
}

QColor DigitFieldContainer::fillColor() const {
  return palette().color(QPalette::Base);
}

QColor DigitFieldContainer::digitColor() const {
  return palette().color(QPalette::Text);
}

// The edit has a palette of its own, so the digit colour must be copied in again when the box's
// palette changes. Its base is transparent to let the painted fill show through. Setting the
// child's palette does not send a change event back to this widget, so there is no loop.
void DigitFieldContainer::applyColors() {
  QPalette p = textField_->palette();
  p.setColor(QPalette::Base, Qt::transparent);
  p.setColor(QPalette::Text, digitColor());
  textField_->setPalette(p);
  update();
}

void DigitFieldContainer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  textField_->setGeometry(4, (height() - 32) / 2, width() - 8, 32);
}

void DigitFieldContainer::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
    applyColors();
}

void DigitFieldContainer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by half of the 1.5 outline, which keeps the whole stroke inside the widget.
  QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  painter.fillPath(AuthPainting::rounded(box, 10), fillColor());
  AuthPainting::outline(painter, box, 10, borderColor(), 1.5);
}

} // namespace orv
