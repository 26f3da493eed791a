#include "app/notes/recording/views/RecordingStartIndicator.h"

#include "app/notes/recording/views/RecordingPalette.h"

#include <QPainter>
#include <QTimer>

namespace orv {

RecordingStartIndicator::RecordingStartIndicator(QWidget* parent)
    : QWidget(parent), spin_(new QTimer(this)) {
  setFixedSize(100, 100);
  spin_->setInterval(1000 / 30);
  connect(spin_, &QTimer::timeout, this, [this] {
    angle_ = (angle_ + 12) % 360;
    update();
  });
}

void RecordingStartIndicator::showEvent(QShowEvent*) {
  spin_->start();
}

void RecordingStartIndicator::hideEvent(QHideEvent*) {
  spin_->stop();
}

void RecordingStartIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(RecordingPalette::resolve(RecordingPalette::accent, *this, 0.08));
  p.drawEllipse(QRectF(rect()));
  // The indicator, scaled to 120 % of a 20-point spinner.
  QPen pen(RecordingPalette::resolve(RecordingPalette::accent, *this), 3, Qt::SolidLine,
           Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(38, 38, 24, 24), -angle_ * 16, 270 * 16);
}

} // namespace orv
