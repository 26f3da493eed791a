#pragma once

#include <QPointF>
#include <QSizeF>

class QColor;
class QFont;
class QPainter;
class QString;

namespace orv {

// One line of a meeting scene's text, placed by the top-left of its box (not its baseline).
struct OnbMtgText {
  // Draws `text` with its box's top-left at `topLeft`; returns the box's size.
  static QSizeF draw(QPainter& p, const QFont& font, const QColor& color, QPointF topLeft,
                     const QString& text);
};

} // namespace orv
