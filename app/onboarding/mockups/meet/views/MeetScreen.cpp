/*
 * Keeps the state being shown and three animated values: the panel's opening, the recap button and
 * the self tile's look. setState() gives them new targets on the injected clock, call() samples
 * them into a MeetCall, and the static paint() fits that call into a rectangle. The owner asks
 * isMoving() whether another frame is due. paintStill() goes round the animated values, so it
 * needs no instance.
 */
#include "app/onboarding/mockups/meet/views/MeetScreen.h"

#include "app/onboarding/mockups/meet/MeetCallLayout.h"
#include "app/onboarding/mockups/meet/MeetSpeakingCues.h"
#include "app/onboarding/mockups/meet/views/MeetColors.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>

namespace orv {
namespace {

// Built once on first use and shared by all screens, as are the two curves below.
const TimingCurve& panelCurve() {
  static const TimingCurve curve = TimingCurve::easeInOut(0.55);
  return curve;
}

const TimingCurve& recapCurve() {
  static const TimingCurve curve = TimingCurve::spring(0.35, 0.6);
  return curve;
}

const TimingCurve& litCurve() {
  static const TimingCurve curve = TimingCurve::easeOut(0.2);
  return curve;
}

} // namespace

// The values start at their targets, so a new screen shows its first state without a move. They
// read `state_`, not the moved-from parameter, which works because `state_` is declared before
// them in the class.
MeetScreen::MeetScreen(AppScreenState state, Clock& clock)
    : clock_(clock), state_(std::move(state)), open_(MeetCallLayout::panelOpen(state_) ? 1 : 0),
      recap_(state_.sent ? 1 : 0), lit_(state_.isDictating ? 1 : 0) {}

void MeetScreen::setState(AppScreenState state) {
  const TimePoint now = clock_.now();
  const bool reduce = ReduceMotion::isOn();
  state_ = std::move(state);
  const double open = MeetCallLayout::panelOpen(state_) ? 1 : 0;
  // Compared with the target, not the current value: a state that changes only the typed text
  // while the panel slides must not start the slide again.
  if (open != open_.target())
    open_.animate(open, panelCurve(), now, reduce);
  const double recap = state_.sent ? 1 : 0;
  if (recap != recap_.target())
    recap_.animate(recap, recapCurve(), now, reduce);
  const double lit = state_.isDictating ? 1 : 0;
  if (lit != lit_.target())
    lit_.animate(lit, litCurve(), now, reduce);
}

bool MeetScreen::panelOpen() const {
  return MeetCallLayout::panelOpen(state_);
}

bool MeetScreen::isMoving() const {
  // Settled values are not enough to stop: the level bars and the pulse depend on time alone and
  // would freeze while someone still talks.
  const TimePoint now = clock_.now();
  // The remote participant talks while the panel is closed; the user while dictating.
  return !panelOpen() || state_.isDictating || !open_.isSettled(now) || !recap_.isSettled(now) ||
         !lit_.isSettled(now);
}

MeetCall MeetScreen::call() const {
  // The moves are sampled on the clock's now(), the speaking cues on its wall time, which
  // referenceSeconds() takes.
  const TimePoint now = clock_.now();
  return {state_,
          panelOpen(),
          {open_.value(now), recap_.value(now), lit_.value(now),
           MeetSpeakingCues::referenceSeconds(clock_.wallNow())}};
}

void MeetScreen::paint(QPainter& painter, const QRectF& rect) const {
  paint(painter, rect, call());
}

void MeetScreen::paint(QPainter& painter, const QRectF& rect, const MeetCall& call) {
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.fillRect(rect, MeetColors::page());
  const MeetCallLayout::Fit fit = MeetCallLayout::fit(rect.width(), rect.height());
  // A zero side gives scale 0, leaving only the page colour. Otherwise the painter is shifted and
  // scaled so the call draws in its own 1200 × 720 coordinates: in 600 × 600 the scale is 0.5 and
  // the origin lies 120 down.
  if (fit.scale > 0) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(rect.left() + fit.canvas.x, rect.top() + fit.canvas.y);
    painter.scale(fit.scale, fit.scale);
    call.paint(painter);
  }
  painter.restore();
}

void MeetScreen::paintStill(QPainter& painter, const QRectF& rect, const AppScreenState& state,
                            const Clock& clock) {
  paint(painter, rect, MeetCall::still(state, MeetSpeakingCues::referenceSeconds(clock.wallNow())));
}

} // namespace orv
