#include "app/onboarding/scenes/views/OnbMeetCallWindow.h"

#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/meet/views/MeetScreen.h"
#include "app/onboarding/mockups/views/AppWindowChrome.h"
#include "app/onboarding/scenes/views/OnbScaledWindow.h"

#include <QPainter>

namespace orv {

QSizeF OnbMeetCallWindow::size() {
  return {fitWidth, designHeight * fitWidth / designWidth};
}

void OnbMeetCallWindow::paint(QPainter& p, QPointF topLeft, const Clock& clock) const {
  AppScreenState state;
  state.caretVisible = true;
  const OnbScaledWindow window{
      designWidth, designHeight, fitWidth, [&](QPainter& painter, const QRectF& frame) {
        AppWindowChrome::paint(painter, frame, AppScreenKind::meet,
                               [&](QPainter& inner, const QRectF& rect) {
                                 MeetScreen::paintStill(inner, rect, state, clock);
                               });
      }};
  window.paint(p, topLeft + QPointF(0, drop));
}

} // namespace orv
