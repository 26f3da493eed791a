/*
 * Paints a named symbol, centring on a square box whose size is fixed at construction; only the
 * name and colour can change later.
 */
#include "app/meetings/panel/views/MeetingSymbolView.h"

#include "app/meetings/panel/views/MeetingPanelStyle.h"

#include <QPainter>

#include <cmath>

namespace orv {

MeetingSymbolView::MeetingSymbolView(std::string name, double points, QColor color, double box,
                                     QWidget* parent)
    : QWidget(parent), name_(std::move(name)), points_(points), color_(color) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Rounds up so that a fractional box is never cut: 13.5 becomes 14.
  const int side = int(std::ceil(box));
  setFixedSize(side, side);
}

void MeetingSymbolView::setSymbol(std::string name, QColor color) {
  name_ = std::move(name);
  color_ = color;
  // Repaints without a new layout, as the box stays the same.
  update();
}

void MeetingSymbolView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  MeetingPanelStyle::drawSymbol(p, name_, QRectF(rect()), points_, color_);
}

} // namespace orv
