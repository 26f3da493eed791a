/*
 * Measures and paints one checklist row through the same text wrapping call, once without a
 * painter and once with it. Both use the same text width, font and line spacing, which keeps the
 * measured height equal to the painted one.
 */
#include "app/onboarding/mockups/meet/views/MeetActionRow.h"

#include "app/onboarding/mockups/meet/views/MeetColors.h"
#include "app/onboarding/mockups/meet/views/MeetText.h"

#include <QPainter>

#include <algorithm>

namespace orv {
namespace {

double actionRowTextWidth(double width) {
  // Keeps the wrapping width positive: a row 34 wide or narrower still wraps at 1.
  return std::max(1.0, width - MeetActionRow::checkbox - MeetActionRow::spacing);
}

} // namespace

double MeetActionRow::height(double width) const {
  const double text = MeetText::wrapped(nullptr, {}, actionRowTextWidth(width), shown(),
                                        MeetText::font(15), MeetColors::cardText(), lineSpacing);
  // A row is never shorter than its checkbox, which ends 20 below the top.
  return std::max(text, 2 + checkbox);
}

double MeetActionRow::paint(QPainter& painter, QPointF topLeft, double width) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The box sits on the first text line: 2 down, outlined inside its bounds.
  painter.setPen(QPen(MeetColors::checkbox(), 2));
  painter.setBrush(Qt::NoBrush);
  // The 2-wide pen straddles its path, so insetting by 1 keeps the outline within the 18-point
  // box.
  painter.drawRoundedRect(QRectF(topLeft.x() + 1, topLeft.y() + 2 + 1, checkbox - 2, checkbox - 2),
                          3, 3);
  const QPointF textAt(topLeft.x() + checkbox + spacing, topLeft.y());
  const double text =
      MeetText::wrapped(&painter, textAt, actionRowTextWidth(width), shown(), MeetText::font(15),
                        MeetColors::cardText(), lineSpacing, 1, MeetColors::accent());
  painter.restore();
  return std::max(text, 2 + checkbox);
}

} // namespace orv
