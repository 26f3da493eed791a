/*
 * Turns changes of two flags into four timed values and reads them back for a given moment.
 * `follow` has to see a state before `look` can show it; as it compares with the last flags, calls
 * with an unchanged state leave running animations alone.
 */
#include "app/onboarding/mockups/mail/views/GmailMotion.h"

namespace orv {

GmailMotion::Look GmailMotion::settled(const AppScreenState& state) {
  const double sent = state.sent ? 1 : 0;
  return {sent, sent, state.isDictating ? 1.0 : 0.0, sent};
}

void GmailMotion::follow(const AppScreenState& state, TimePoint now, bool reduceMotion) {
  // `sent_` and `dictating_` are set together at the end, so this one test also covers reading
  // `*dictating_`.
  if (!sent_) {
    const Look look = settled(state);
    compose_.set(look.sent);
    snack_.set(look.snack);
    ring_.set(look.ring);
    press_.set(look.pressed);
  } else {
    if (*sent_ != state.sent) {
      const double target = state.sent ? 1 : 0;
      compose_.animate(target, TimingCurve::easeInOut(composeSeconds), now, reduceMotion);
      press_.animate(target, TimingCurve::easeInOut(pressSeconds), now, reduceMotion);
      if (state.sent && !reduceMotion) {
        // Held where it is through the delay, then eased in.
        snack_.set(snack_.value(now));
        // Starting 0.45 s late and easing for 0.5 s, the bar is at rest 0.95 s after the send.
        snack_.animate(1, TimingCurve::easeOut(snackSeconds), now + seconds(snackDelaySeconds));
      } else {
        snack_.animate(target, TimingCurve::easeOut(snackSeconds), now, reduceMotion);
      }
    }
    if (*dictating_ != state.isDictating)
      ring_.animate(state.isDictating ? 1 : 0, TimingCurve::easeInOut(ringSeconds), now,
                    reduceMotion);
  }
  sent_ = state.sent;
  dictating_ = state.isDictating;
}

GmailMotion::Look GmailMotion::look(TimePoint now) const {
  return {compose_.value(now), snack_.value(now), ring_.value(now), press_.value(now)};
}

bool GmailMotion::isMoving(TimePoint now) const {
  return !compose_.isSettled(now) || !snack_.isSettled(now) || !ring_.isSettled(now) ||
         !press_.isSettled(now);
}

} // namespace orv
