#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/meet/views/MeetCall.h"
#include "base/Clock.h"

#include <QRectF>

class QPainter;

namespace orv {

// The video-call mock-up: the call canvas scaled uniformly to fit the size it is given,
// centred and letterboxed in the page colour, clipped to its rectangle. It keeps the state it
// draws and, on the injected clock, the moves between states: the panel's slide and the
// remote tile's resize (0.55 s ease-in-out), the recap button's spring (response 0.35,
// damping 0.6) and the self tile's change (0.2 s ease-out); under reduce motion they jump.
// The owner repaints it each frame while isMoving(): while a move is under way or a speaking
// cue is on.
class MeetScreen {
public:
  explicit MeetScreen(AppScreenState state = {}, Clock& clock = Clock::system());

  const AppScreenState& state() const { return state_; }
  void setState(AppScreenState state);
  bool panelOpen() const;
  bool isMoving() const;
  // The call at the clock's now.
  MeetCall call() const;
  void paint(QPainter& painter, const QRectF& rect) const;

  // Fits, letterboxes and draws `call` in `rect`; a zero side draws the page colour only.
  static void paint(QPainter& painter, const QRectF& rect, const MeetCall& call);
  // The call at rest for `state`, its cues at the clock's now.
  static void paintStill(QPainter& painter, const QRectF& rect, const AppScreenState& state,
                         const Clock& clock = Clock::system());

private:
  Clock& clock_;
  AppScreenState state_;
  AnimatedValue open_;
  AnimatedValue recap_;
  AnimatedValue lit_;
};

} // namespace orv
