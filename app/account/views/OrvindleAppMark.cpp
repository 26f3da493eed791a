/*
 * Draws a square mark centred in the widget, either the application icon scaled into the frame or,
 * when the lookup yields none, a dark rounded tile with the bars painted by
 * OrvindleWaveBars::paint.
 */
#include "app/account/views/OrvindleAppMark.h"

#include "app/account/views/AppIconImage.h"
#include "app/account/views/AuthPainting.h"
#include "app/account/views/OrvindleWaveBars.h"
#include "app/design/Theme.h"

#include <QPainter>
#include <cmath>

namespace orv {

OrvindleAppMark::OrvindleAppMark(double size, QWidget* parent) : QWidget(parent), size_(size) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(QString());
  setFocusPolicy(Qt::NoFocus);
}

// Rounds up so that a fractional size keeps its whole frame: 20.5 asks for 21 by 21.
QSize OrvindleAppMark::sizeHint() const {
  int side = int(std::ceil(size_));
  return {side, side};
}

void OrvindleAppMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPointF c = QRectF(rect()).center();
  QRectF frame(c - QPointF(size_ / 2, size_ / 2), QSizeF(size_, size_));
  // Looked up on every draw: nothing is cached.
  if (auto icon = appIconImage()) {
    painter.drawImage(frame, *icon);
    return;
  }
  // Both proportions follow the frame: at size 100 the corner radius is 22 and the bars are 52
  // high.
  painter.fillPath(AuthPainting::rounded(frame, 0.22 * size_),
                   AuthPainting::dark(Theme::background));
  OrvindleWaveBars::paint(painter, c, 0.52 * size_, AuthPainting::dark(Theme::accent));
}

} // namespace orv
