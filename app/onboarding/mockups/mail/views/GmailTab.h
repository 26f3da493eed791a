#pragma once

#include <QPointF>
#include <QString>

#include <string_view>

class QPainter;

namespace orv {

// One category tab of the inbox card, 232 × 56: icon and label, blue with a bar underneath
// when active.
struct GmailTab {
  static constexpr double width = 232;
  static constexpr double height = 56;

  std::string_view d;
  QString title;
  bool active = false;

  void paint(QPainter& painter, QPointF topLeft) const;
};

} // namespace orv
