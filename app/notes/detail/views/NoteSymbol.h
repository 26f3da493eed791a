#pragma once

#include <QColor>
#include <QRectF>

#include <string>

class QPainter;

namespace orv {

// The note screen's symbols by their design names ("doc.on.doc", "trash"...), drawn as
// strokes in a square so they look the same on every desktop.
struct NoteSymbol {
  static void paint(QPainter& painter, const std::string& name, const QRectF& box,
                    const QColor& colour);
};

} // namespace orv
