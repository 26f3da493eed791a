#pragma once

#include "app/onboarding/mockups/AppScreenKind.h"
#include "app/onboarding/mockups/AppScreenPhase.h"
#include "app/onboarding/mockups/AppScreenState.h"
#include "base/Clock.h"

#include <QRectF>

#include <functional>
#include <optional>

class QPainter;

namespace orv {

class GmailMotion;

// One picture of a played take (the player's own): the kind's screen for the state, inside
// the window chrome when `chrome` is set, and the phase it stands for.
struct AppScreenFrame {
  AppScreenKind kind = AppScreenKind::gmail;
  AppScreenState state;
  AppScreenPhase phase = AppScreenPhase::idle;
  bool chrome = false;
  std::function<void(AppScreenPhase)> onPhase;
  // The player's easing of the mail screen between states, read at `now`; none: resting looks.
  const GmailMotion* mailMotion = nullptr;
  TimePoint now{};

  void paint(QPainter& painter, const QRectF& rect) const;
  // Tells `onPhase` the phase when the frame comes on screen (`last` empty) and afterwards
  // only when it differs from `last`; `last` keeps what was told.
  void report(std::optional<AppScreenPhase>& last) const;
};

} // namespace orv
