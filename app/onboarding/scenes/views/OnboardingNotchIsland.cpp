/*
 * Draws a black pill and two wings supplied by the caller, scaled and faded by one animated value
 * that runs between 0 (hidden) and 1 (shown). setOn starts the animation, look turns its value at
 * a given time into scales, opacity and anchor, and paint applies that look to everything it
 * draws. The island keeps no clock, so setOn and paint must be given times from the same one.
 */
#include "app/onboarding/scenes/views/OnboardingNotchIsland.h"

#include "app/dictation/take/NotchPillShape.h"
#include "app/dictation/take/views/NotchPillShapePath.h"

#include <QPainter>

#include <algorithm>

namespace orv {

OnboardingNotchIsland::OnboardingNotchIsland(double leftWidth, double rightWidth, bool on)
    : geometry_{leftWidth, rightWidth}, on_(on), shown_(on ? 1 : 0) {}

void OnboardingNotchIsland::setOn(bool on, TimePoint now, bool reduceMotion) {
  if (on == on_)
    return;
  on_ = on;
  shown_.animate(on ? 1 : 0, on ? TimingCurve::spring(0.4, 0.82) : TimingCurve::easeIn(0.25), now,
                 reduceMotion);
}

void OnboardingNotchIsland::setWidths(double leftWidth, double rightWidth) {
  geometry_ = {leftWidth, rightWidth};
}

OnboardingNotchIsland::Look OnboardingNotchIsland::look(TimePoint now) const {
  using G = OnboardingNotchIslandGeometry;
  const double v = shown_.value(now);
  const ScreenRect frame = geometry_.frame();
  // If the spring carries v past 1, the scales follow it and the island swells briefly, while the
  // opacity is held within the range a painter accepts.
  return {G::hiddenScaleX + (1 - G::hiddenScaleX) * v, G::hiddenScaleY + (1 - G::hiddenScaleY) * v,
          std::clamp(v, 0.0, 1.0), QPointF(frame.x + geometry_.gapCentre(), frame.y)};
}

void OnboardingNotchIsland::paint(QPainter& p, TimePoint now, const Wing& left,
                                  const Wing& right) const {
  const Look l = look(now);
  if (l.opacity <= 0)
    return;
  const ScreenRect f = geometry_.frame();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(p.opacity() * l.opacity);
  // Moving the anchor to the origin, scaling and moving back keeps the gap's top centre still
  // while the rest grows around it.
  p.translate(l.anchor);
  p.scale(l.scaleX, l.scaleY);
  p.translate(-l.anchor);
  const NotchPillShape shape{OnboardingNotchIslandGeometry::ear,
                             OnboardingNotchIslandGeometry::cornerRadius};
  p.fillPath(NotchPillShapePath::path(shape, QRectF(f.x, f.y, f.width, f.height)), Qt::black);
  const ScreenRect lw = geometry_.leftWing(), rw = geometry_.rightWing();
  // An empty std::function tests false, and calling it would throw, so a missing wing is skipped.
  if (left) {
    p.save();
    left(p, QRectF(lw.x, lw.y, lw.width, lw.height));
    p.restore();
  }
  if (right) {
    p.save();
    right(p, QRectF(rw.x, rw.y, rw.width, rw.height));
    p.restore();
  }
  p.restore();
}

} // namespace orv
