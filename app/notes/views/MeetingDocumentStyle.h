#pragma once

#include <QColor>
#include <QFont>

namespace orv {

// The meeting page's named colours (resolved in the current appearance) and its system fonts.
struct MeetingDocumentStyle {
  static QColor pageBackground();
  static QColor fieldFill();
  static QColor chipFill();
  static QColor cardBorder();
  static QColor textPrimary();
  static QColor textSecondary();
  static QColor textTertiary();
  static QColor accent();
  static QColor withAlpha(QColor color, double alpha);

  static QFont font(double points, QFont::Weight weight = QFont::Normal);
  // Digits of equal width, for timestamps.
  static QFont monospaced(double points);
};

} // namespace orv
