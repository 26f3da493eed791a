/*
 * Draws a small button whose width follows its title and whose colours follow `lime`. paint takes
 * its box, colours and font from the other methods, so measuring and drawing agree.
 */
#include "app/onboarding/scenes/views/OnbPillButton.h"

#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/scenes/views/OnbMtgColors.h"
#include "app/design/AppColor.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {

namespace {
constexpr double pillPadding = 11;
constexpr double pillCorner = 7;

// Multiplies the alpha instead of replacing it, so a translucent colour stays proportionally so.
QColor pillAlpha(QColor c, double alpha) {
  c.setAlphaF(float(c.alphaF() * alpha));
  return c;
}
} // namespace

QFont OnbPillButton::font() const {
  return Palette::font(10.5, QFont::Medium);
}

QSizeF OnbPillButton::size() const {
  // The pressed scale is left out on purpose of layout: a title 40 wide gives 62 × 23, pressed or
  // not.
  return {QFontMetricsF(font()).horizontalAdvance(title) + 2 * pillPadding, height};
}

QColor OnbPillButton::textColor() const {
  return lime ? OnbMtgColors::theme(AppColor::accent, darkAppearance) : QColor(Qt::white);
}

QColor OnbPillButton::fillColor() const {
  return lime ? pillAlpha(OnbMtgColors::theme(AppColor::accent, darkAppearance), 0.18)
              : OnbMtgColors::white(0.08);
}

QColor OnbPillButton::borderColor() const {
  return lime ? pillAlpha(OnbMtgColors::theme(AppColor::accent, darkAppearance), 0.45)
              : OnbMtgColors::white(0.14);
}

void OnbPillButton::paint(QPainter& p, QPointF topLeft) const {
  const QRectF box(topLeft, size());
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(box.center());
  // Scaling about the centre pulls the edges in evenly, by 0.69 at top and bottom when pressed.
  p.scale(scale(), scale());
  p.translate(-box.center());
  p.setPen(Qt::NoPen);
  p.setBrush(fillColor());
  p.drawRoundedRect(box, pillCorner, pillCorner);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(borderColor(), 1));
  // Inset by half the pen so that the border stays inside the box.
  p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), pillCorner - 0.5, pillCorner - 0.5);
  p.setFont(font());
  p.setPen(textColor());
  p.drawText(box, Qt::AlignCenter, title);
  p.restore();
}

} // namespace orv
