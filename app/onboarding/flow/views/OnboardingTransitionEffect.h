#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "base/Clock.h"

#include <QGraphicsEffect>
#include <QTimer>

#include <functional>

class QWidget;

namespace orv {

// How a piece of the onboarding panel comes and goes when the step changes, on the injected
// clock: an opacity fade, with a scale from `scaleFrom` (about the leading edge unless told the
// centre) and optionally a rise from some points below, when motion is allowed. An entering
// widget carries the effect until it settles; a leaving one is replaced by a still picture of it
// that plays the effect backwards and is then deleted. With reduce motion only the fade is left.
class OnboardingTransitionEffect : public QGraphicsEffect {
public:
  // Every step change: a spring, response 0.38 s, damping fraction 1.
  static TimingCurve stepSpring() { return TimingCurve::spring(0.38, 1.0); }

  // The point the scale keeps still.
  enum class Anchor { leading, centre };

  OnboardingTransitionEffect(Clock& clock, bool entering, const TimingCurve& curve,
                             double scaleFrom, QObject* parent = nullptr);

  // Starts `widget`'s entrance; the widget owns the effect, which removes itself when done.
  static OnboardingTransitionEffect* enter(QWidget* widget, Clock& clock, const TimingCurve& curve,
                                           double scaleFrom = 1);
  // Lays a picture of `widget` over it (same parent, same place) that leaves along `curve` and
  // is deleted once gone; the caller hides or replaces the widget itself. Null when the widget
  // is not on screen (nothing to see leave).
  static QWidget* leave(QWidget* widget, Clock& clock, const TimingCurve& curve,
                        double scaleTo = 1);

  // An entrance that moves up from `risePoints` below while growing from `scaleFrom` about the
  // widget's centre and fading in.
  static OnboardingTransitionEffect* enterRising(QWidget* widget, Clock& clock,
                                                 const TimingCurve& curve, double scaleFrom,
                                                 double risePoints);

  void setAnchor(Anchor anchor);
  // Entering starts this far below its place; leaving ends this far below it.
  void setRise(double points);
  Anchor anchor() const { return anchor_; }
  double opacity() const;
  double scale() const;
  // How far below its place the widget is drawn now.
  double offsetY() const;
  bool isSettled() const { return progress_.isSettled(clock_.now()); }
  // Runs when the effect has settled (a leaving picture deletes itself here).
  std::function<void()> onSettled;
  // One frame now, as the frame timer runs it: a repaint, and once settled the effect goes
  // (after the current event).
  void tick();

protected:
  void draw(QPainter* painter) override;
  QRectF boundingRectFor(const QRectF& rect) const override;

private:
  Clock& clock_;
  bool entering_;
  double scaleFrom_;
  Anchor anchor_ = Anchor::leading;
  double rise_ = 0;
  AnimatedValue progress_{0};
  QTimer frames_;
};

} // namespace orv
