/*
 * Paints scroll bars as a bare rounded thumb and hands the other complex controls to Fusion
 * through the proxy. The thumb's place and length still come from the base style's geometry; only
 * its inset, colour and shape are decided here.
 */
#include "app/design/views/DesignStyle.h"

#include "app/design/AppColor.h"
#include "app/design/views/QtTokens.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace orv {

DesignStyle::DesignStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

QColor DesignStyle::scrollThumbColour(bool active) {
  return toQColor(active ? AppColor::textSecondary : AppColor::controlTrack);
}

void DesignStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !bar)
    return QProxyStyle::drawComplexControl(control, option, painter, widget);
  QRectF thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
  if (thumb.isEmpty())
    return;
  const bool horizontal = bar->orientation == Qt::Horizontal;
  // Slimmer than the bar: 3 points of air on either side across it.
  thumb = horizontal ? thumb.adjusted(1, 3, -1, -3) : thumb.adjusted(3, 1, -3, -1);
  // The pointer must be on the thumb itself: hovering elsewhere along the bar leaves the resting
  // colour.
  const bool active = (bar->activeSubControls & SC_ScrollBarSlider) &&
                      (bar->state & (State_MouseOver | State_Sunken));
  // Half the short side gives fully round ends: a vertical thumb 14 wide is inset to 8, so the
  // radius is 4.
  const double radius = (horizontal ? thumb.height() : thumb.width()) / 2;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(scrollThumbColour(active));
  painter->drawRoundedRect(thumb, radius, radius);
  painter->restore();
}

} // namespace orv
