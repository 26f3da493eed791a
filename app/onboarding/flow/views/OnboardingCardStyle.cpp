#include "app/onboarding/flow/views/OnboardingCardStyle.h"

#include "app/dictation/take/views/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

QColor OnboardingCardStyle::fill() {
  return QColor::fromRgbF(0.11f, 0.11f, 0.13f);
}

QColor OnboardingCardStyle::borderColor() const {
  // The onboarding is always dark.
  return isSelected ? Palette::accent.dark : QColor::fromRgbF(1, 1, 1, 0.1f);
}

void OnboardingCardStyle::paint(QPainter& p, const QRectF& frame) const {
  constexpr double radius = 12;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(frame, radius, radius);
  p.fillPath(card, fill());
  // The stroke lies wholly inside the card's edge.
  const double w = borderWidth();
  const QRectF inner = frame.adjusted(w / 2, w / 2, -w / 2, -w / 2);
  p.setPen(QPen(borderColor(), w));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(inner, radius - w / 2, radius - w / 2);
  p.restore();
}

} // namespace orv
