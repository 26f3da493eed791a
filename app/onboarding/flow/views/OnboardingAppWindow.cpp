/*
 * Turns a word count and the wall time into a screen state, then draws that state as a scaled
 * window. Nothing is kept between calls: the caller passes the result of screenState() to paint().
 */
#include "app/onboarding/flow/views/OnboardingAppWindow.h"

#include "app/onboarding/mockups/views/AppScreenView.h"
#include "app/onboarding/mockups/views/AppWindowChrome.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orv {

bool OnboardingAppWindow::blinkOn(WallTime now) {
  constexpr double referenceDate = 978307200; // 2001-01-01 00:00 UTC in Unix seconds
  const double since = toSeconds(now.time_since_epoch()) - referenceDate;
  // Doubling counts half-seconds and even counts are on: 0.7 s gives 1, off; 1.2 s gives 2, on.
  return std::fmod(std::floor(2 * since), 2.0) == 0;
}

AppScreenState OnboardingAppWindow::screenState(const WordEnds& words, std::int64_t shown,
                                                bool isDictating, bool sent, bool reduceMotion,
                                                WallTime now) {
  const auto count = std::int64_t(words.ends.size());
  const std::int64_t n = std::clamp<std::int64_t>(shown, 0, count);
  // Both ends are excluded, so an empty or fully typed text has a blinking caret.
  const bool typing = shown > 0 && shown < count;
  const bool blink = reduceMotion || blinkOn(now);
  AppScreenState state;
  state.typed = std::string(revealedPrefix(n, words));
  state.isDictating = isDictating;
  state.sent = sent;
  state.caretVisible = (typing || blink) && !sent;
  return state;
}

void OnboardingAppWindow::paint(QPainter& painter, QPointF topLeft, AppScreenKind kind,
                                const AppScreenState& state, double width) {
  painter.save();
  painter.translate(topLeft);
  // One factor serves both axes, so the height follows: a width of 550 scales by 0.5 and gives
  // 366.
  painter.scale(width / designSize.width(), width / designSize.width());
  const QRectF window(QPointF(0, 0), designSize);
  AppWindowChrome::paint(painter, window, kind, [&](QPainter& p, const QRectF& content) {
    AppScreenView::paint(p, content, kind, state);
  });
  painter.restore();
}

} // namespace orv
