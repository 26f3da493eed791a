#pragma once

#include "app/dictation/destination/MeetingAction.h"

#include <QRectF>

class QPainter;

namespace orv {

// The badge of a follow-up action's target application: its icon (MeetingActionIcon), else a
// rounded square in the target's own colour with its initial.
struct AppIconBadge {
  MeetingAction::App app = MeetingAction::App::unknown;
  double size = 20;

  void paint(QPainter& painter, const QPointF& centre) const;
};

} // namespace orv
