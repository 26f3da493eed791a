#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <string>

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

  // Rich text for a label: the plain text with `extra` points more between its lines.
  static QString spaced(const std::string& text, int extra);

  static QFont font(double points, QFont::Weight weight = QFont::Normal);
  // Digits of equal width, for timestamps.
  static QFont monospaced(double points);
};

} // namespace orv
