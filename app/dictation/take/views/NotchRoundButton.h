#pragma once

#include "app/dictation/take/views/PanelHitTarget.h"

#include <QPointF>

#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace orv {

// The pill's small round icon button: a 22-point circle of the primary text colour at 0.14
// (0.26 under the pointer, then also 6 % larger unless reduce motion is on) with a 9-point bold
// symbol. Its circle is where it takes clicks.
struct NotchRoundButton {
  std::string systemImage;
  QString help;
  std::function<void()> action;
  bool isHovering = false;

  static constexpr double size = 22;

  // Draws it centred on `centre` and adds its control (labelled `accessibleName`).
  void paint(QPainter& painter, QPointF centre, bool reduceMotion,
             std::vector<PanelHitTarget>& targets, const QString& accessibleName) const;
};

} // namespace orv
