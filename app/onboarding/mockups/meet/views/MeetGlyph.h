#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

#include <string_view>

class QPainter;

namespace orv {

// The call's symbols: our own outlines for those the panels' set lacks ("info.circle",
// "pencil", "mic.slash.fill", "doc.on.doc", "chevron.up", "video", "rectangle.badge.plus",
// "captions.bubble", "hand.raised", "phone.down.fill", "message", "square.grid.3x3.fill",
// "lock"), and the panels' set for the rest ("mic", "mic.fill", "xmark", "ellipsis").
struct MeetGlyph {
  // Draws the symbol centred in `box`, sized for a font of `points` and `weight`.
  static void draw(QPainter& painter, std::string_view name, const QRectF& box, double points,
                   QFont::Weight weight, const QColor& color);
  // Whether the call draws this name itself rather than through the panels' set.
  static bool isOwn(std::string_view name);
};

} // namespace orv
