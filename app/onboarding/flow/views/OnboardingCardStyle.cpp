/*
 * Paints the card's fill and its border, either in one of two fixed looks or part way between
 * them. paint() goes through paintBetween() with 0 or 1, so the still and the animated card share
 * one drawing path.
 */
#include "app/onboarding/flow/views/OnboardingCardStyle.h"

#include "app/dictation/take/views/Palette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {

QColor OnboardingCardStyle::fill() {
  return QColor::fromRgbF(0.11f, 0.11f, 0.13f);
}

QColor OnboardingCardStyle::borderColor() const {
  // The onboarding is always dark.
  return isSelected ? Palette::accent.dark : QColor::fromRgbF(1, 1, 1, 0.1f);
}

void OnboardingCardStyle::paint(QPainter& p, const QRectF& frame) const {
  paintBetween(p, frame, isSelected ? 1 : 0);
}

void OnboardingCardStyle::paintBetween(QPainter& p, const QRectF& frame, double selected) {
  constexpr double radius = 12;
  // Keeps an animation that runs past its ends from producing colour parts outside 0 to 1.
  const double t = std::clamp(selected, 0.0, 1.0);
  const QColor from = OnboardingCardStyle{false}.borderColor();
  const QColor to = OnboardingCardStyle{true}.borderColor();
  // Alpha is blended too, because the plain border is translucent. Half way, the border is 1.25
  // wide.
  const QColor border = QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                         from.greenF() + (to.greenF() - from.greenF()) * t,
                                         from.blueF() + (to.blueF() - from.blueF()) * t,
                                         from.alphaF() + (to.alphaF() - from.alphaF()) * t);
  const double w =
      OnboardingCardStyle{false}.borderWidth() +
      (OnboardingCardStyle{true}.borderWidth() - OnboardingCardStyle{false}.borderWidth()) * t;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(frame, radius, radius);
  p.fillPath(card, fill());
  // The stroke lies wholly inside the card's edge.
  const QRectF inner = frame.adjusted(w / 2, w / 2, -w / 2, -w / 2);
  p.setPen(QPen(border, w));
  p.setBrush(Qt::NoBrush);
  // The radius shrinks by the same half width as the rectangle, so the curves stay concentric:
  // 11.25 for a 1.5 border.
  p.drawRoundedRect(inner, radius - w / 2, radius - w / 2);
  p.restore();
}

} // namespace orv
