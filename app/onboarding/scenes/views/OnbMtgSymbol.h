#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

#include <string_view>

class QPainter;

namespace orv {

// The meeting scenes' symbols: our own filled camera ("video.fill") and the call's and panels'
// outlines for the rest ("video", "doc.on.doc", "bolt", "chevron.left", "checkmark", ...).
struct OnbMtgSymbol {
  // Draws the symbol centred in `box`, sized for a font of `points` and `weight`.
  static void draw(QPainter& painter, std::string_view name, const QRectF& box, double points,
                   QFont::Weight weight, const QColor& color);
};

} // namespace orv
