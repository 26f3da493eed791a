#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orv {

// The onboarding's dark card behind already padded content: a rounded rectangle of radius 12
// filled (0.11, 0.11, 0.13), outlined inside its edge in the accent at 1.5 when selected, else
// in white at 10 % at 1. It adds no space of its own, and selecting it moves nothing.
struct OnboardingCardStyle {
  bool isSelected = false;

  static QColor fill();
  QColor borderColor() const;
  double borderWidth() const { return isSelected ? 1.5 : 1; }
  void paint(QPainter& painter, const QRectF& frame) const;
  // The card on its way between the two looks: 0 plain, 1 selected; colour and width blend.
  static void paintBetween(QPainter& painter, const QRectF& frame, double selected);
};

} // namespace orv
