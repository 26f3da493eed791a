/*
 * Turns the clock's time into the angle of an arc, so no animation state is stored. The timer
 * merely makes the host repaint; the host calls paint() from its own paint event.
 */
#include "app/account/views/ProgressSpinner.h"

#include "platform/screens/ReduceMotion.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

namespace orv {

ProgressSpinner::ProgressSpinner(QWidget& host, Clock& clock)
    : QObject(&host), host_(host), clock_(clock) {
  timer_.setInterval(33);
  connect(&timer_, &QTimer::timeout, &host_, [this] { host_.update(); });
}

void ProgressSpinner::setRunning(bool on) {
  // Starting an active timer would restart its interval, so repeated calls are ignored.
  if (on && !timer_.isActive() && !ReduceMotion::isOn())
    timer_.start();
  else if (!on)
    timer_.stop();
}

void ProgressSpinner::paint(QPainter& painter, const QRectF& box, const QColor& color) const {
  double turn = 0;
  // Only the fraction of the second counts: 12.25 s gives a quarter turn.
  if (!ReduceMotion::isOn())
    turn = std::fmod(toSeconds(clock_.now().time_since_epoch()), 1.0);
  double side = std::min(box.width(), box.height());
  QRectF ring(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
  double stroke = std::max(1.5, side / 8);
  // Inset by half the stroke, because the pen straddles the line; a 16-point box has a stroke of 2
  // and a ring of 14.
  ring.adjust(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QColor track = color;
  track.setAlphaF(float(color.alphaF() * 0.25));
  painter.setPen(QPen(track, stroke));
  painter.drawEllipse(ring);
  QPen arc(color, stroke);
  arc.setCapStyle(Qt::RoundCap);
  painter.setPen(arc);
  // Qt counts sixteenths of a degree anticlockwise from three o'clock. Starting at 90 puts turn 0
  // at the top, and a quarter turn at 0 degrees; the negative span runs clockwise.
  painter.drawArc(ring, int((90 - turn * 360) * 16), int(-100 * 16));
  painter.restore();
}

} // namespace orv
