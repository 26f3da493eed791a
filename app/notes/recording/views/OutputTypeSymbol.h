#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

#include <string_view>

class QPainter;

namespace orv {

// The symbols of the output types, drawn from our own outlines. Names the panels' shared glyph
// set already draws go to it.
struct OutputTypeSymbol {
  static void draw(QPainter& painter, std::string_view name, const QRectF& box, double points,
                   const QColor& color);
  // True when this or the shared glyph set draws the name (else a small dot is drawn).
  static bool isKnown(std::string_view name);
};

} // namespace orv
