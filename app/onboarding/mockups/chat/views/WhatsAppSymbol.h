#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

#include <string_view>

class QPainter;

namespace orv {

// The system symbols the chat mock-up shows: the panels' own outlines where they have the
// symbol, and ours for "text.bubble", "phone", "archivebox", "photo.on.rectangle",
// "square.and.pencil", "magnifyingglass", "person.2.fill", "video", "ellipsis.circle" and
// "face.smiling".
struct WhatsAppSymbol {
  // Draws the symbol centred in `box`, sized for a font of `points` and `weight`.
  static void draw(QPainter& painter, std::string_view name, const QRectF& box, double points,
                   QFont::Weight weight, const QColor& colour);
};

} // namespace orv
