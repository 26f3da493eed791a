#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRectF>

#include <string_view>

class QPainter;

namespace orv {

// The recording screen's symbols: the panels' symbol outlines, and our own drawings of
// "bold", "italic", "underline", "strikethrough", "list.number", "doc.on.doc",
// "square.and.arrow.down", "wand.and.stars", "arrow.counterclockwise", "doc.plaintext",
// "sparkles" and "plus.circle".
struct RecordingSymbol {
  static void draw(QPainter& painter, std::string_view name, const QRectF& box, double points,
                   QFont::Weight weight, const QColor& color);
  // The symbol as a menu icon.
  static QIcon icon(std::string_view name, const QColor& color);
};

} // namespace orv
