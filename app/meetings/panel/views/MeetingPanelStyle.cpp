/*
 * Gives the live tabs their colours, fonts, labels and a few drawing and layout helpers, without
 * any state of its own. Each colour is converted from its AppColor token at the call, so a widget
 * that has copied one into its palette or style sheet keeps that copy until it is set again. The
 * heading and the chip both start from label and then adjust what it made.
 */
#include "app/meetings/panel/views/MeetingPanelStyle.h"

#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/design/AppColor.h"
#include "app/design/views/QtTokens.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QPainter>

namespace orv {

QColor MeetingPanelStyle::surface() {
  return toQColor(AppColor::surface);
}
QColor MeetingPanelStyle::surfaceSunken() {
  return toQColor(AppColor::surfaceTertiary);
}
QColor MeetingPanelStyle::accent() {
  return toQColor(AppColor::accent);
}
QColor MeetingPanelStyle::textPrimary(double opacity) {
  return withAlpha(toQColor(AppColor::textPrimary), opacity);
}
QColor MeetingPanelStyle::textSecondary() {
  return toQColor(AppColor::textSecondary);
}
QColor MeetingPanelStyle::textTertiary() {
  return toQColor(AppColor::textTertiary);
}
QColor MeetingPanelStyle::textFaint() {
  return toQColor(AppColor::textMuted);
}
QColor MeetingPanelStyle::border() {
  return toQColor(AppColor::border);
}
QColor MeetingPanelStyle::borderStrong() {
  return toQColor(AppColor::borderStrong);
}
QColor MeetingPanelStyle::amber() {
  return toQColor(AppColor::warning);
}

QColor MeetingPanelStyle::red() {
  return toQColor(AppColor::danger);
}

QColor MeetingPanelStyle::green() {
  return toQColor(AppColor::success);
}

// Scales the alpha the colour already has instead of replacing it: a colour at 0.5 with `alpha`
// 0.4 comes out at 0.2.
QColor MeetingPanelStyle::withAlpha(QColor color, double alpha) {
  color.setAlphaF(float(color.alphaF() * alpha));
  return color;
}

QFont MeetingPanelStyle::font(double points, QFont::Weight weight, bool monospaced) {
  QFont f = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
  f.setPointSizeF(points);
  f.setWeight(weight);
  return f;
}

void MeetingPanelStyle::setTextColor(QLabel* label, const QColor& color) {
  auto palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  label->setPalette(palette);
}

QLabel* MeetingPanelStyle::label(const QString& text, double points, const QColor& color,
                                 QFont::Weight weight, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setFont(font(points, weight));
  // Without this QLabel guesses the format, and a text that looks like markup would be rendered as
  // rich text.
  l->setTextFormat(Qt::PlainText);
  setTextColor(l, color);
  return l;
}

QLabel* MeetingPanelStyle::heading(const QString& text, QWidget* parent) {
  auto* l = label(text, 11, textTertiary(), QFont::DemiBold, parent);
  auto f = l->font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  l->setFont(f);
  return l;
}

QLabel* MeetingPanelStyle::chip(const QString& text, double points, const QColor& textColor,
                                const QColor& fill, bool capsule, QFont::Weight weight,
                                bool monospaced, int horizontalPadding) {
  auto* l = label(text, points, textColor, weight);
  l->setFont(font(points, weight, monospaced));
  // Measured before the style sheet adds its padding. The 2 px above and below are the 4 added for
  // the capsule radius, so a text 14 px high gets (14 + 4) / 2 = 9.
  const int height = l->sizeHint().height();
  l->setStyleSheet(QString("QLabel { background: %1; color: %2; border-radius: %3px;"
                           " padding: 2px %4px; }")
                       .arg(fill.name(QColor::HexArgb), textColor.name(QColor::HexArgb))
                       .arg(capsule ? (height + 4) / 2 : 6)
                       .arg(horizontalPadding));
  return l;
}

void MeetingPanelStyle::paintSurface(QWidget* widget) {
  widget->setAutoFillBackground(true);
  auto pal = widget->palette();
  pal.setColor(QPalette::Window, surface());
  widget->setPalette(pal);
}

// Widgets are deleted at once, not on a later turn of the event loop, so don't call this from a
// signal of a widget inside the layout.
void MeetingPanelStyle::clearLayout(QLayout* layout) {
  while (auto* item = layout->takeAt(0)) {
    if (auto* w = item->widget())
      delete w;
    if (auto* inner = item->layout())
      clearLayout(inner);
    // takeAt gave up ownership of the item. A nested layout is its own item, so this also deletes
    // the layout that the recursion has just emptied.
    delete item;
  }
}

void MeetingPanelStyle::drawSymbol(QPainter& painter, std::string_view name, const QRectF& box,
                                   double points, const QColor& color) {
  if (name == "chevron.down") {
    painter.save();
    // Turns the painter a quarter clockwise about the middle of the box, so the glyph points down
    // and stays centred; save and restore keep the turn from later drawing.
    painter.translate(box.center());
    painter.rotate(90);
    painter.translate(-box.center());
    SymbolGlyph::draw(painter, "chevron.right", box, points, QFont::DemiBold, color);
    painter.restore();
    return;
  }
  SymbolGlyph::draw(painter, name, box, points, QFont::Normal, color);
}

} // namespace orv
