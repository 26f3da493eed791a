#include "app/onboarding/mockups/AppScreenTimeline.h"

#include <algorithm>
#include <cmath>

namespace orv {

AppScreenTimeline AppScreenTimeline::of(AppScreenKind kind) {
  switch (kind) {
  case AppScreenKind::gmail:
    return {7, 0.04, 0.10, 0.55, 0.65, 0.65, 0.58};
  case AppScreenKind::whatsapp:
    // The caret goes off past the cycle's end: the chat caret never hides.
    return {6.5, 0.04, 0.08, 0.48, 0.58, 1.01, 1};
  case AppScreenKind::meet:
    return {8.5, 0.24, 0.44, 0.70, 0.72, 0.74, 1};
  case AppScreenKind::claude:
    return {7.5, 0.04, 0.08, 0.46, 0.55, 0.55, 1};
  }
  return {};
}

AppScreenTimeline AppScreenTimeline::inUse(AppScreenKind kind, bool autoSend) {
  AppScreenTimeline row = of(kind);
  if (!autoSend) {
    row.sentAt = 2; // never reached
    row.caretOffAt = 2;
    row.restAt = row.typeTo;
  }
  return row;
}

double progress(double t, double cycle, bool loop, bool autoSend) {
  if (!(t > 0) || !(cycle > 0))
    return 0;
  const double r = t / cycle;
  if (loop && autoSend)
    return std::isfinite(r) ? r - std::floor(r) : 0;
  return std::min(r, 1.0);
}

std::pair<AppScreenPhase, AppScreenState> takeState(double p, double b, const WordEnds& words,
                                                    const AppScreenTimeline& row) {
  const AppScreenPhase phase = p >= row.sentAt     ? AppScreenPhase::sent
                               : p >= row.typeFrom ? AppScreenPhase::typing
                               : p >= row.listenAt ? AppScreenPhase::listening
                                                   : AppScreenPhase::idle;
  const double span = row.typeTo - row.typeFrom;
  const double f = std::clamp((p - row.typeFrom) / (span <= 0.0001 ? 0.0001 : span), 0.0, 1.0);
  const auto count = static_cast<std::int64_t>(words.ends.size());
  // Halves round up; the small allowance keeps a word whose half step falls on a mark that is
  // not exact in binary (0.1 + 0.45 / 2) from arriving a frame late.
  const auto shown = static_cast<std::int64_t>(std::floor(double(count) * f + 0.5 + 1e-9));

  AppScreenState state;
  state.sent = p >= row.sentAt;
  state.isDictating = row.listenAt <= p && p < row.typeTo;
  state.typed = std::string(revealedPrefix(shown, words));
  if (p >= row.caretOffAt)
    state.caretVisible = false;
  else if (shown > 0 && shown < count)
    state.caretVisible = true;
  else
    state.caretVisible = std::fmod(std::floor(2 * b), 2.0) == 0;
  return {phase, state};
}

} // namespace orv
