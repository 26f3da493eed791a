#pragma once

#include <QProxyStyle>

namespace orv {

// The application's widget style: Fusion, with the scroll bars drawn in the design's own look
// (a slim rounded thumb in a mid grey that reads on the light surfaces as well as the dark, on
// no track of its own).
class DesignStyle : public QProxyStyle {
  Q_OBJECT
public:
  DesignStyle();

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;

  // The thumb's colour: at rest, or under the pointer or dragged.
  static QColor scrollThumbColour(bool active);
};

} // namespace orv
