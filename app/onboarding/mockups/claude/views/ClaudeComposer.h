#pragma once

#include "app/onboarding/mockups/AppScreenState.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace orv {

// The AI-chat message box, 640 wide: the text area (the placeholder, or the typed text ending
// in the caret glyph) over the row of controls. Centred it shows the live state, lit while
// dictating; docked it is the empty reply box, never lit, without the mode switch and the send
// button. `lit` and `send` carry the owner's fades (0 to 1); by default they rest.
struct ClaudeComposer {
  static constexpr double width = 640;
  static constexpr double textWidth = 606; // 640 less the paddings of the box and the text
  static constexpr double minHeight = 100;

  AppScreenState state;
  bool docked = false;
  double lit = -1;  // below 0: as isLit() says
  double send = -1; // below 0: as showsSend() says

  // A text of one space is not empty.
  bool isEmpty() const { return state.typed.empty(); }
  bool isLit() const { return state.isDictating && !docked; }
  bool showsSend() const { return !docked && !isEmpty(); }
  QString placeholder() const;
  QSizeF size() const;
  void paint(QPainter& painter, QPointF topLeft) const;
};

} // namespace orv
