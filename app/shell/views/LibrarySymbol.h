#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

#include <string_view>

class QPainter;

namespace orv {

// The note library's symbols: the panels' outlines, plus the play, pause, exclamation mark,
// outlined alert circle and app grid the cards and the filter strip draw.
struct LibrarySymbol {
  static void draw(QPainter& painter, std::string_view name, const QRectF& box, double points,
                   QFont::Weight weight, const QColor& color);
};

} // namespace orv
