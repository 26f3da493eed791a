#pragma once

#include <QRectF>
#include <QString>

#include <functional>

namespace orv {

// A control drawn by the panel: where it is, what pressing it does, its help text and its
// accessibility label. A disabled control takes no presses (and is drawn dimmed).
struct PanelHitTarget {
  QRectF rect;
  std::function<void()> action;
  QString help;
  QString accessibleName;
  bool enabled = true;
};

} // namespace orv
