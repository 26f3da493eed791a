#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace orv {

// One message of the thread: a rounded bubble hugging the trailing edge (sent by the user) or
// the leading edge, with the time at the end of the line when everything fits the cap and on a
// right-aligned line of its own under the wrapped text otherwise. Only the user's own messages
// show ticks.
struct WhatsAppBubble {
  bool out = false;
  QString text;
  QString when;
  bool read = true;
  double cap = 0;

  struct Layout {
    bool inlineMeta = true;
    QSizeF content; // inside the padding
    QSizeF bubble;  // with the padding
  };

  Layout layout(double rowWidth) const;
  double height(double rowWidth) const { return layout(rowWidth).bubble.height(); }
  // The bubble's own rectangle within a row at `rowTopLeft`.
  QRectF bubbleRect(const QPointF& rowTopLeft, double rowWidth) const;
  // Draws the bubble in a row at `rowTopLeft`; `ticks` colours the ticks (read or not, or
  // between the two while that changes).
  void paint(QPainter& painter, const QPointF& rowTopLeft, double rowWidth,
             const QColor& ticks) const;
  void paint(QPainter& painter, const QPointF& rowTopLeft, double rowWidth) const;

  static QColor ticksColour(bool read);
};

} // namespace orv
