#pragma once

#include "app/onboarding/mockups/mail/GmailRow.h"

#include <QRectF>

class QPainter;

namespace orv {

// One message row of the inbox: checkbox, star, sender (and thread count), chips, the subject
// and the snippet that gives way to it, and the date; attachments as pills on a second line.
// White when unread, pale when read.
struct GmailRowView {
  static constexpr double lineHeight = 40;
  static constexpr double senderLeft = 14 + 4 + 20 + 8 + 4 + 20 + 8 + 6;
  static constexpr double senderWidth = 180;
  static constexpr double dateWidth = 72;
  static constexpr double trailingPadding = 16;
  static constexpr double chipSpacing = 5;
  static constexpr double pillsLeft = 250;

  const GmailRow& row;

  // 40, or 80 with attachments (their line overlaps the main line by 4).
  double height() const { return row.files.empty() ? lineHeight : 40 + 32 - 4 + 12; }
  void paint(QPainter& painter, QPointF topLeft, double width) const;
  // One chip at `left`, vertically centred on `midY`; returns its width.
  static double paintChip(QPainter& painter, const GmailChip& chip, double left, double midY);
};

} // namespace orv
