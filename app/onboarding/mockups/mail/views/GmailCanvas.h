#pragma once

#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/mail/views/GmailMotion.h"

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace orv {

// The mail client in design points: page, inbox card, top bar, rail (cut at the bottom), side
// panel, then the compose window docked bottom right and the snack bar bottom left, placed by
// the animated look.
struct GmailCanvas {
  static constexpr double composeTrailing = 72;
  static constexpr double composeDrop = 72;
  static constexpr double snackInset = 24;
  static constexpr double snackDrop = 18;

  const AppScreenState& state;
  QSizeF size;
  GmailMotion::Look look;

  void paint(QPainter& painter) const;
  // Where the compose window and the snack bar rest before sending, without their shadows.
  static QRectF composeFrame(QSizeF canvas);
  static QRectF snackFrame(QSizeF canvas);
};

} // namespace orv
