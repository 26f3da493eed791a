/*
 * Paints a capsule button by hand. The constructor sets text and font and then sizes the widget
 * from them, and painting places the cross and the label with the same side padding of 14, glyph
 * width and gap that the size was computed from, so a change to one of these has to reach both
 * methods.
 */
#include "app/onboarding/flow/views/OnboardingExitButton.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/flow/views/OnboardingColors.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

constexpr double exitGlyph = 11;
constexpr double exitSpacing = 6;

} // namespace

OnboardingExitButton::OnboardingExitButton(QWidget* parent) : QAbstractButton(parent) {
  setObjectName("Exit replay");
  setText("Exit replay");
  setAccessibleName("Exit replay");
  setCursor(Qt::PointingHandCursor);
  setFont(Palette::font(11, QFont::Medium));
  // Comes after the text and the font, because the size hint measures both.
  resize(sizeHint());
}

QSize OnboardingExitButton::sizeHint() const {
  const QFontMetricsF metrics(font());
  const double width = 14 + exitGlyph + exitSpacing + metrics.horizontalAdvance(text()) + 14;
  const double height = 8 + std::max(exitGlyph, metrics.height()) + 8;
  // toSize rounds to the nearest whole number, so a width of 90.4 would become 90 and clip the
  // label; the extra pixel makes it 91.
  return QSizeF(width, height).toSize() + QSize(1, 0);
}

void OnboardingExitButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel inward keeps the whole 1-wide outline inside the widget.
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = frame.height() / 2;
  QPainterPath capsule;
  capsule.addRoundedRect(frame, radius, radius);
  painter.fillPath(capsule, QColor::fromRgbF(0.16f, 0.16f, 0.20f));
  painter.setPen(QPen(OnboardingColors::white(0.15), 1));
  painter.drawPath(capsule);
  const QColor ink = OnboardingColors::textSecondary();
  SymbolGlyph::draw(painter, "xmark", QRectF(14, 0, exitGlyph, height()), exitGlyph, QFont::Bold,
                    ink);
  painter.setFont(font());
  painter.setPen(ink);
  painter.drawText(QRectF(14 + exitGlyph + exitSpacing, 0, width(), height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace orv
