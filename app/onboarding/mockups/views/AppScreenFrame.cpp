#include "app/onboarding/mockups/views/AppScreenFrame.h"

#include "app/onboarding/mockups/views/AppScreenView.h"
#include "app/onboarding/mockups/views/AppWindowChrome.h"

namespace orv {

void AppScreenFrame::paint(QPainter& painter, const QRectF& rect) const {
  if (!chrome) {
    AppScreenView::paint(painter, rect, kind, state);
    return;
  }
  AppWindowChrome::paint(painter, rect, kind, [this](QPainter& p, const QRectF& content) {
    AppScreenView::paint(p, content, kind, state);
  });
}

void AppScreenFrame::report(std::optional<AppScreenPhase>& last) const {
  if (last == phase)
    return;
  last = phase;
  if (onPhase)
    onPhase(phase);
}

} // namespace orv
