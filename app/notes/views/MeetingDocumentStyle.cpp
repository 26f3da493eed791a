/*
 * Supplies the meeting page's colours, label markup and fonts as helpers without state. A colour
 * is converted from its token on the call, so a widget that stores one in a palette keeps that
 * value until it asks again.
 */
#include "app/notes/views/MeetingDocumentStyle.h"

#include "app/design/AppColor.h"
#include "app/design/views/QtTokens.h"

#include <QFontDatabase>

namespace orv {

// The page's palette names over the shared tokens of the same values.
QColor MeetingDocumentStyle::pageBackground() {
  return toQColor(AppColor::surface);
}
QColor MeetingDocumentStyle::fieldFill() {
  return toQColor(AppColor::background);
}
QColor MeetingDocumentStyle::chipFill() {
  return toQColor(AppColor::surfaceSecondary);
}
QColor MeetingDocumentStyle::cardBorder() {
  return toQColor(AppColor::border);
}
QColor MeetingDocumentStyle::textPrimary() {
  return toQColor(AppColor::textPrimary);
}
QColor MeetingDocumentStyle::textSecondary() {
  return toQColor(AppColor::textSecondary);
}
QColor MeetingDocumentStyle::textTertiary() {
  return toQColor(AppColor::textTertiary);
}
QColor MeetingDocumentStyle::accent() {
  return toQColor(AppColor::accent);
}

// Scales the alpha the colour already has: 0.5 on a colour at 0.5 gives 0.25.
QColor MeetingDocumentStyle::withAlpha(QColor color, double alpha) {
  color.setAlphaF(float(color.alphaF() * alpha));
  return color;
}

// Escaping comes before the line breaks are replaced, or the <br> tags would be escaped too. The
// text is inserted by the last arg, so a "%1" inside it stays as written.
QString MeetingDocumentStyle::spaced(const std::string& text, int extra) {
  QString body = QString::fromStdString(text).toHtmlEscaped();
  body.replace('\n', "<br>");
  return QString(
             "<p style=\"margin:0; line-height:%1px; -qt-line-height-type:line-distance;\">%2</p>")
      .arg(extra)
      .arg(body);
}

QFont MeetingDocumentStyle::font(double points, QFont::Weight weight) {
  QFont f;
  f.setPointSizeF(points);
  f.setWeight(weight);
  return f;
}

QFont MeetingDocumentStyle::monospaced(double points) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPointSizeF(points);
  return f;
}

} // namespace orv
