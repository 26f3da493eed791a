/*
 * Slides and fades a meeting panel in and out at the right edge of a screen. show and hide set up
 * a frame and an alpha animation, and step draws both for the current time and books the next
 * frame until they end. A hide also books hideFinished, which takes the window off screen, and
 * animationID_ tells it whether a newer show or hide has replaced it. Posted callbacks hold only a
 * weak reference to self_, so they do nothing once the controller is gone.
 */
#include "app/meetings/panel/MeetingPanelController.h"

#include "app/meetings/MeetingLiveModel.h"
#include "platform/screens/ReduceMotion.h"

#include <QPointF>

#include <algorithm>

namespace orv {
namespace {

QEasingCurve easeOut() {
  return MeetingPanelController::cubic(0, 0, 0.58, 1);
}
QEasingCurve easeIn() {
  return MeetingPanelController::cubic(0.42, 0, 1, 1);
}

double lerp(double a, double b, double t) {
  // Returning b itself at the end avoids rounding error, so the panel lands exactly on its target
  // and alpha reaches exactly 1, which show compares against.
  return t >= 1 ? b : a + (b - a) * t;
}

// Shared area of two rectangles. Spans 0 to 100 and 60 to 160 with a common height of 50 give 40 *
// 50 = 2000. Both sides must be positive, since two negative gaps would multiply into a false
// area.
double overlap(const ScreenRect& a, const ScreenRect& b) {
  const double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
  const double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
  return w > 0 && h > 0 ? w * h : 0;
}

} // namespace

QEasingCurve MeetingPanelController::cubic(double x1, double y1, double x2, double y2) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
  return curve;
}

bool MeetingPanelController::Animation::isDone(TimePoint now) const {
  // A microsecond early counts: clocks round the frame times to whole nanoseconds.
  return toSeconds(now - start) >= seconds - 1e-6;
}

double MeetingPanelController::Animation::progress(TimePoint now) const {
  // A zero or negative duration jumps to the end here, before the division below.
  if (seconds <= 0 || isDone(now))
    return 1;
  const double t = std::clamp(toSeconds(now - start) / seconds, 0.0, 1.0);
  return t >= 1 ? 1 : curve.valueForProgress(t);
}

MeetingPanelController::MeetingPanelController(std::shared_ptr<MeetingLiveModel> model,
                                               Environment environment)
    : model_(std::move(model)), env_(std::move(environment)),
      self_(std::make_shared<MeetingPanelController*>(this)) {}

MeetingPanelController::~MeetingPanelController() {
  // Cancelling stops the pending frame, but the task posted by hide is not kept, so dropping self_
  // is what makes that one do nothing.
  if (nextStep_)
    nextStep_->cancel();
  self_.reset();
}

// Places the panel against the right edge of the visible area, inset above and below. The height
// is held at 0 when the area is shorter than the two insets: 30 high with insets of 20 would
// otherwise give -10.
ScreenRect MeetingPanelController::targetFrame(const ScreenRect& visible) {
  return {visible.maxX() - panelWidth - edgeMargin, visible.minY() + verticalInset, panelWidth,
          std::max(0.0, visible.height - 2 * verticalInset)};
}

// Takes the first that exists: the given screen, the one under the pointer, the main one, then
// any. With no screens at all, show returns without doing anything.
std::optional<Screen>
MeetingPanelController::chooseScreen(const std::optional<Screen>& given) const {
  if (given)
    return given;
  if (auto under = env_.screens.screenUnderPointer())
    return under;
  if (auto main = env_.screens.mainScreen())
    return main;
  const auto all = env_.screens.screens();
  if (!all.empty())
    return all.front();
  return std::nullopt;
}

void MeetingPanelController::build(const ScreenRect& frame) {
  panel_ = env_.makeWindow(model_, frame);
  // The window's Escape handler may be called later, so it holds the weak token instead of a bare
  // this.
  std::weak_ptr<MeetingPanelController*> weak = self_;
  panel_->onEscape = [weak] {
    if (auto self = weak.lock())
      (*self)->hide();
  };
}

void MeetingPanelController::reveal(const std::string& segmentID) {
  // A panel that is on its way out counts as not shown, so show turns it round first. show may
  // fail to build a panel when there is no screen, hence the second check.
  if (!panel_ || !panel_->isVisible() || isHiding_)
    show();
  if (panel_)
    panel_->revealSegment(segmentID);
}

void MeetingPanelController::show(std::optional<Screen> screen) {
  currentScreen_ = chooseScreen(screen);
  if (!currentScreen_)
    return;
  const ScreenRect target = targetFrame(currentScreen_->visibleFrame);
  if (!panel_)
    build(target);
  // Already fully shown: the panel is moved at once, without replaying the entrance. Any slide in
  // progress is dropped first, or its next frame would move the panel away from the new target.
  if (panel_->isVisible() && !isHiding_ && panel_->alpha() == 1.0) {
    frameAnimation_.reset();
    panel_->setFrame(target);
    panel_->orderFront();
    return;
  }
  // A new number makes a pending hideFinished stale, so it cannot remove the panel that is being
  // shown again.
  ++animationID_;
  isHiding_ = false;
  if (ReduceMotion::isOn()) {
    frameAnimation_.reset();
    panel_->setFrame(target);
    if (!panel_->isVisible())
      panel_->setAlpha(0);
    panel_->orderFront();
    animateAlpha(1, reducedShowSeconds, easeOut());
  } else {
    // Only a hidden panel starts beyond the right edge at alpha 0. One caught in mid-hide keeps
    // its place and alpha and turns back from there without a jump.
    if (!panel_->isVisible()) {
      panel_->setFrame(
          {currentScreen_->frame.maxX() + offscreenGap, target.y, panelWidth, target.height});
      panel_->setAlpha(0);
    }
    panel_->orderFront();
    animateFrame(target, showSlideSeconds, cubic(0.16, 1.0, 0.3, 1.0));
    animateAlpha(1, showFadeSeconds, easeOut());
  }
  step();
}

void MeetingPanelController::hide() {
  if (!panel_ || !panel_->isVisible() || isHiding_)
    return;
  // The number is captured by the task below. If this hide takes 5 and a show then raises it to 6,
  // the task for 5 returns early.
  const int64_t id = ++animationID_;
  isHiding_ = true;
  const std::optional<Screen> screen = screenToLeaveBy();
  double seconds = reducedHideSeconds;
  if (ReduceMotion::isOn() || !screen) {
    animateAlpha(0, reducedHideSeconds, easeIn());
  } else {
    const ScreenRect now = panel_->frame();
    const QEasingCurve curve = cubic(0.55, 0.0, 0.75, 0.2);
    // Only x changes, so the panel leaves sideways past the screen's full frame, at the height and
    // size it has now.
    animateFrame({screen->frame.maxX() + offscreenGap, now.y, now.width, now.height},
                 hideSlideSeconds, curve);
    animateAlpha(0, hideSlideSeconds, curve);
    seconds = hideSlideSeconds;
  }
  step();
  std::weak_ptr<MeetingPanelController*> weak = self_;
  env_.main.postAfter(orv::seconds(seconds), [weak, id] {
    if (auto self = weak.lock())
      (*self)->hideFinished(id);
  });
}

void MeetingPanelController::hideFinished(int64_t id) {
  if (animationID_ != id)
    return; // a later show or hide has taken over
  step();   // the hide's last frame, where a frame step has not drawn it yet
  frameAnimation_.reset();
  alphaAnimation_.reset();
  panel_->orderOut();
  // Alpha is restored once the window is out of sight; show sets it back to 0 before bringing a
  // hidden panel forward for a fade.
  panel_->setAlpha(1);
  isHiding_ = false;
}

std::optional<Screen> MeetingPanelController::screenToLeaveBy() const {
  const auto all = env_.screens.screens();
  // The screen holding most of the panel, else the one it was shown on while it still exists.
  const ScreenRect frame = panel_->frame();
  std::optional<Screen> best;
  // Starting from 0 with a strict comparison means a screen that does not touch the panel is never
  // chosen, and the first one wins a tie.
  double bestArea = 0;
  for (const auto& s : all)
    if (double area = overlap(frame, s.frame); area > bestArea) {
      best = s;
      bestArea = area;
    }
  if (best)
    return best;
  // The remembered screen is used only if it is still in the current list, as it may have been
  // disconnected since the panel was shown.
  if (currentScreen_ && std::find(all.begin(), all.end(), *currentScreen_) != all.end())
    return currentScreen_;
  return env_.screens.mainScreen();
}

void MeetingPanelController::animateFrame(const ScreenRect& to, double seconds,
                                          const QEasingCurve& curve) {
  Animation a;
  // Starts from the panel's present frame, so an animation that replaces a running one continues
  // from where that one got to.
  a.fromFrame = panel_->frame();
  a.toFrame = to;
  a.curve = curve;
  a.start = env_.clock.now();
  a.seconds = seconds;
  frameAnimation_ = a;
}

void MeetingPanelController::animateAlpha(double to, double seconds, const QEasingCurve& curve) {
  Animation a;
  a.fromAlpha = panel_->alpha();
  a.toAlpha = to;
  a.curve = curve;
  a.start = env_.clock.now();
  a.seconds = seconds;
  alphaAnimation_ = a;
}

// Draws both animations at one common time, so slide and fade stay in step. Positions come from
// the elapsed time and not from a frame count, so late frames skip ahead and do not lengthen the
// motion.
void MeetingPanelController::step() {
  if (nextStep_)
    nextStep_->cancel(); // one chain of frames at a time
  nextStep_.reset();
  const TimePoint now = env_.clock.now();
  if (frameAnimation_) {
    const double p = frameAnimation_->progress(now);
    const ScreenRect& a = frameAnimation_->fromFrame;
    const ScreenRect& b = frameAnimation_->toFrame;
    panel_->setFrame({lerp(a.x, b.x, p), lerp(a.y, b.y, p), lerp(a.width, b.width, p),
                      lerp(a.height, b.height, p)});
    // Cleared only after its last frame is drawn at the target. The references a and b point into
    // this animation and must not be used after the reset.
    if (frameAnimation_->isDone(now))
      frameAnimation_.reset();
  }
  if (alphaAnimation_) {
    const double p = alphaAnimation_->progress(now);
    panel_->setAlpha(lerp(alphaAnimation_->fromAlpha, alphaAnimation_->toAlpha, p));
    if (alphaAnimation_->isDone(now))
      alphaAnimation_.reset();
  }
  if (isAnimating())
    scheduleStep();
}

void MeetingPanelController::scheduleStep() {
  // The next frame, or sooner when an animation ends before it, so each ends on its target.
  const TimePoint now = env_.clock.now();
  double delay = frameInterval;
  for (const auto* a : {&frameAnimation_, &alphaAnimation_})
    if (*a)
      delay = std::min(delay, std::max(0.0, (*a)->seconds - toSeconds(now - (*a)->start)));
  std::weak_ptr<MeetingPanelController*> weak = self_;
  nextStep_ = env_.main.postAfter(orv::seconds(delay), [weak] {
    if (auto self = weak.lock())
      (*self)->step();
  });
}

} // namespace orv
