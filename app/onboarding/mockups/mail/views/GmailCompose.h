#pragma once

#include "app/onboarding/mockups/AppScreenState.h"

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace orv {

// The docked "New message" window, 516 × 486: header bar, recipient and subject lines, the
// body with the typed words and caret under the dictation ring, and the toolbar with the Send
// button. The ring's opacity and the Send button's press come in from the screen's animations.
struct GmailCompose {
  static constexpr QSizeF size{516, 486};
  static constexpr double headerHeight = 40;
  static constexpr double toolbarHeight = 60;
  static constexpr double bodyTop = headerHeight + 2 * 40;
  // The body's text width: the window less 16 on each side.
  static constexpr double textWidth = 516 - 32;
  static constexpr const char* recipient = "hannah@whitfordhomes.nz";
  static constexpr const char* subject = "Re: Kitchen fit-out quote";

  const AppScreenState& state;
  double ring = 0;    // 0 to 1: the ring's share of its 0.35 opacity
  double pressed = 0; // 0 to 1: the Send button's press

  void paint(QPainter& painter, QPointF topLeft) const;
};

} // namespace orv
