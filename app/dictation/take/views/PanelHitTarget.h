#pragma once

#include <QRectF>
#include <QString>

#include <functional>

namespace orv {

// A control drawn by the panel: where it is, what pressing it does, its help text and its
// accessibility label. A disabled control takes no presses (and is drawn dimmed).
// For accessibility a target may stand for a part of the drawing that holds others: those
// whose `parent` is its index. As a `container` it shows them as its children; otherwise it is
// one element and they are not shown at all.
struct PanelHitTarget {
  QRectF rect;
  std::function<void()> action;
  QString help;
  QString accessibleName;
  bool enabled = true;
  int parent = -1; // the index of the target holding this one; -1 for the view itself
  bool container = false;
};

} // namespace orv
