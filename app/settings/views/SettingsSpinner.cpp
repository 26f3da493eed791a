/*
 * Draws three quarters of a ring and turns it 30 degrees every 50 ms, one turn in 600 ms. The
 * timer runs only between the show and hide events.
 */
#include "app/settings/views/SettingsSpinner.h"

#include <QPainter>
#include <QTimer>

namespace orv {

SettingsSpinner::SettingsSpinner(QColor colour, int side, QWidget* parent)
    : QWidget(parent), colour_(colour), turn_(new QTimer(this)) {
  setFixedSize(side, side);
  setAccessibleName("In progress");
  turn_->setInterval(50);
  connect(turn_, &QTimer::timeout, this, [this] {
    angle_ = (angle_ + 30) % 360;
    update();
  });
}

void SettingsSpinner::setColour(QColor colour) {
  colour_ = colour;
  update();
}

void SettingsSpinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour_, 2);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  const QRectF arc = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  // Qt counts sixteenths of a degree anticlockwise, so the minus sign makes a growing angle turn
  // clockwise: 30 starts at -480.
  painter.drawArc(arc, -angle_ * 16, 270 * 16);
}

void SettingsSpinner::showEvent(QShowEvent*) {
  turn_->start();
}

void SettingsSpinner::hideEvent(QHideEvent*) {
  turn_->stop();
}

} // namespace orv
