#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <string_view>

class QPainter;

namespace orv {

// How the mail mock-up sets its texts: the system font by size, weight and tracking, one line
// in a frame, cut with an ellipsis at the end where asked.
struct GmailText {
  static QFont font(double points, QFont::Weight weight = QFont::Normal, double tracking = 0);
  // The body's face: "Arial" as fontconfig gives it (fonts-liberation2 answers for it).
  static QFont bodyFont();
  static double width(const QString& text, const QFont& font);
  // One line in `frame`; with `elide`, cut to the frame's width with a trailing ellipsis.
  // Returns the text as drawn.
  static QString draw(QPainter& painter, const QRectF& frame, const QString& text,
                      const QFont& font, const QColor& colour,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool elide = false);
  static QString of(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
  }
};

} // namespace orv
