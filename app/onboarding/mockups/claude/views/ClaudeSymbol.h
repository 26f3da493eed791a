#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

#include <string_view>

class QPainter;

namespace orv {

// The AI-chat screen's symbols: our own line outlines for the names the shared symbol set does
// not draw ("bubble.left", "chevron.left.forwardslash.chevron.right", "folder",
// "square.on.circle", "clock", "briefcase", "pin", "slider.vertical.3", "arrow.down.to.line",
// "magnifyingglass", "sidebar.left", "waveform", "arrow.up", "doc.on.doc", "hand.thumbsup",
// "arrow.counterclockwise"); any other name goes to the shared set.
struct ClaudeSymbol {
  // Draws the symbol centred in `box`, sized for a font of `points` and `weight`.
  static void draw(QPainter& painter, std::string_view name, const QRectF& box, double points,
                   QFont::Weight weight, const QColor& color);
  static bool isOwn(std::string_view name);
};

} // namespace orv
