#pragma once

#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/mail/views/GmailMotion.h"

#include <QRectF>

class QPainter;

namespace orv {

// The mail mock screen: the canvas scaled as a whole into the offered rectangle (see
// GmailScreenScale) and clipped to it. `look` carries the animations; by default the state's
// resting look.
struct GmailScreen {
  AppScreenState state;
  GmailMotion::Look look = GmailMotion::settled(state);

  void paint(QPainter& painter, const QRectF& rect) const;
};

} // namespace orv
