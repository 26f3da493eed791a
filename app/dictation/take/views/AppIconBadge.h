#pragma once

#include "app/dictation/destination/MeetingAction.h"

#include <QRectF>

class QPainter;

namespace orv {

// The badge of a follow-up action's target application, size × size: the icon of the installed
// application that serves it or our own artwork (MeetingActionIcon), else a raised tile with the
// app's fallback symbol in the accent colour.
struct AppIconBadge {
  MeetingAction::App app = MeetingAction::App::unknown;
  double size = 20;

  double cornerRadius() const { return 0.24 * size; }
  double symbolPoints() const { return 0.5 * size; }
  // What is read out for the badge: the app's display name.
  std::string accessibleName() const { return MeetingAction::displayName(app); }

  void paint(QPainter& painter, const QPointF& centre, bool darkAppearance = false) const;
};

} // namespace orv
