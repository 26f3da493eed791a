/*
 * Draws the widget through a pixmap whose opacity and vertical shift both follow progress_. A 16
 * ms timer requests repaints until the progress settles, then queues the effect's removal. The
 * widget's real geometry is untouched, so the layout doesn't move during the entrance.
 */
#include "app/meetings/panel/views/MeetingEntranceEffect.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace orv {

MeetingEntranceEffect::MeetingEntranceEffect(Clock& clock, bool reduceMotion, QObject* parent)
    : QGraphicsEffect(parent), clock_(clock), reduceMotion_(reduceMotion) {
  progress_.animate(1, TimingCurve::easeOut(seconds), clock_.now());
  frames_.setInterval(16);
  connect(&frames_, &QTimer::timeout, this, [this] {
    update();
    if (!isSettled()) {
      return;
    }
    frames_.stop();
    // Settled: drawing goes back to the plain path. Removing the effect deletes it, so that
    // happens after this slot has returned.
    if (auto* w = qobject_cast<QWidget*>(this->parent()))
      QMetaObject::invokeMethod(
          w,
          [w, self = QPointer<MeetingEntranceEffect>(this)] {
            // By the time this runs the widget may carry another effect, which must not be removed
            // in place of this one.
            if (self && w->graphicsEffect() == self)
              w->setGraphicsEffect(nullptr);
          },
          Qt::QueuedConnection);
  });
  frames_.start();
}

MeetingEntranceEffect* MeetingEntranceEffect::play(QWidget* widget, Clock& clock,
                                                   bool reduceMotion) {
  auto* effect = new MeetingEntranceEffect(clock, reduceMotion, widget);
  widget->setGraphicsEffect(effect);
  return effect;
}

double MeetingEntranceEffect::opacity() const {
  return progress_.value(clock_.now());
}

double MeetingEntranceEffect::offset() const {
  // At half progress the card sits 8 * 0.5 = 4 points low.
  return reduceMotion_ ? 0 : rise * (1 - opacity());
}

void MeetingEntranceEffect::draw(QPainter* painter) {
  QPoint origin;
  const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origin);
  painter->save();
  // Multiplied in, so an opacity already set on the painter is kept.
  painter->setOpacity(painter->opacity() * opacity());
  painter->drawPixmap(QPointF(origin) + QPointF(0, offset()), pixmap);
  painter->restore();
}

} // namespace orv
