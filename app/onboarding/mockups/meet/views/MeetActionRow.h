#pragma once

#include <QPointF>
#include <QString>

class QPainter;

namespace orv {

// One checklist row of the notes card: an empty checkbox beside the line, the caret "|" in
// the accent after it when `caret`, else one space; the text wraps under itself.
struct MeetActionRow {
  static constexpr double checkbox = 18;
  static constexpr double spacing = 16;
  static constexpr double lineSpacing = 4;
  QString text;
  bool caret = false;

  // The text with its caret glyph, as one run.
  QString shown() const { return text + (caret ? QStringLiteral("|") : QStringLiteral(" ")); }
  double height(double width) const;
  // Draws the row `width` wide from `topLeft`; the height it took.
  double paint(QPainter& painter, QPointF topLeft, double width) const;
};

} // namespace orv
