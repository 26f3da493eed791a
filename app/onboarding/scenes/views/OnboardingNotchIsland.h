#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/onboarding/scenes/OnboardingNotchIslandGeometry.h"

#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

namespace orv {

// The black island that grows out of the mock desktop's notch, with a wing of content on each
// side, drawn in canvas points with the notch gap always at x = 380. Turning it on grows it out
// of the gap's top centre on a spring; turning it off shrinks it there on a short ease-in;
// reduce motion switches at once. Wing content is not clipped.
class OnboardingNotchIsland {
public:
  // Draws a wing's content in its frame (canvas points, dark colour scheme).
  using Wing = std::function<void(QPainter&, const QRectF&)>;

  struct Look {
    double scaleX = 1, scaleY = 1, opacity = 1;
    QPointF anchor; // the gap's top centre, in canvas points
  };

  OnboardingNotchIsland(double leftWidth, double rightWidth, bool on = false);

  void setOn(bool on, TimePoint now, bool reduceMotion);
  void setWidths(double leftWidth, double rightWidth);
  bool isOn() const { return on_; }
  const OnboardingNotchIslandGeometry& geometry() const { return geometry_; }

  Look look(TimePoint now) const;
  bool isMoving(TimePoint now) const { return !shown_.isSettled(now); }
  void paint(QPainter& painter, TimePoint now, const Wing& left, const Wing& right) const;

private:
  OnboardingNotchIslandGeometry geometry_;
  bool on_;
  AnimatedValue shown_;
};

} // namespace orv
