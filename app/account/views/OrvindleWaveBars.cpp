/*
 * Computes the three-bar mark from its height alone and draws it, either as a widget or through
 * the static paint() onto another widget's painter. Both routes use the same proportions, and the
 * size hint comes from them too.
 */
#include "app/account/views/OrvindleWaveBars.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orv {

OrvindleWaveBars::OrvindleWaveBars(double height, QColor color, QWidget* parent)
    : QWidget(parent), height_(height), color_(color) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

double OrvindleWaveBars::barWidth(double height) {
  // The minimum takes over below a height of about 33, while the one for gaps does so below about
  // 59, so small marks are relatively wider.
  return std::max(4.0, height * 90 / 737);
}

double OrvindleWaveBars::gap(double height) {
  return std::max(2.5, height * 31 / 737);
}

double OrvindleWaveBars::shortBarHeight(double height) {
  return height * 531 / 737;
}

double OrvindleWaveBars::markWidth(double height) {
  // At height 20 both minimums apply: 3 * 4 + 2 * 2.5 = 17.
  return 3 * barWidth(height) + 2 * gap(height);
}

void OrvindleWaveBars::paint(QPainter& painter, QPointF centre, double height,
                             const QColor& color) {
  const double w = barWidth(height), g = gap(height);
  const double heights[3] = {shortBarHeight(height), height, shortBarHeight(height)};
  double x = centre.x() - markWidth(height) / 2;
  // The painter belongs to the caller, so its pen, brush and hints are put back at the end.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  for (double h : heights) {
    // A corner radius of half the width turns each bar into a capsule.
    painter.drawRoundedRect(QRectF(x, centre.y() - h / 2, w, h), w / 2, w / 2);
    x += w + g;
  }
  painter.restore();
}

QSize OrvindleWaveBars::sizeHint() const {
  return {int(std::ceil(markWidth(height_))), int(std::ceil(height_))};
}

void OrvindleWaveBars::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, QRectF(rect()).center(), height_, color_);
}

} // namespace orv
