/*
 * Draws one frame of a take, handing the mail screen its easing when there is one, and passes
 * changes of phase to a listener.
 */
#include "app/onboarding/mockups/views/AppScreenFrame.h"

#include "app/onboarding/mockups/views/AppScreenView.h"
#include "app/onboarding/mockups/views/AppWindowChrome.h"

namespace orv {

void AppScreenFrame::paint(QPainter& painter, const QRectF& rect) const {
  const auto screen = [this](QPainter& p, const QRectF& content) {
    if (kind == AppScreenKind::gmail && mailMotion)
      AppScreenView::paintMail(p, content, state, *mailMotion, now);
    else
      AppScreenView::paint(p, content, kind, state);
  };
  if (!chrome) {
    screen(painter, rect);
    return;
  }
  AppWindowChrome::paint(painter, rect, kind, screen);
}

void AppScreenFrame::report(std::optional<AppScreenPhase>& last) const {
  if (last == phase)
    return;
  // Stored even without a listener, and before the call, so a callback that reports again with the
  // same `last` is not told twice.
  last = phase;
  if (onPhase)
    onPhase(phase);
}

} // namespace orv
