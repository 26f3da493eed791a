/*
 * Draws a checkable button as a track and knob straight from its checked, enabled and focus state,
 * with no animation or state of its own.
 */
#include "app/design/views/DesignSwitch.h"

#include "app/design/AppColor.h"
#include "app/design/views/QtTokens.h"

#include <QPainter>

namespace orv {

DesignSwitch::DesignSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  // Tab reaches the switch but a click does not focus it, so clicking alone brings up no focus
  // ring.
  setFocusPolicy(Qt::TabFocus);
}

QColor DesignSwitch::trackColour(bool on) {
  return toQColor(on ? AppColor::accent : AppColor::controlTrack);
}

void DesignSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled())
    painter.setOpacity(0.5);
  const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(trackColour(isChecked()));
  painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  // The knob keeps 2 points of air inside the track. At 32 by 18 the track is 31 by 17 and the
  // knob 13, with its left edge at 2.5 when off and 16.5 when on.
  const double knob = track.height() - 4;
  const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
  painter.setBrush(QColor(Qt::white));
  painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
  if (hasFocus()) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(toQColor(AppColor::textPrimary), 1.5));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  }
}

} // namespace orv
