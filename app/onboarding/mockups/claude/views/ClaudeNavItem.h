#pragma once

#include <QRectF>
#include <QString>

#include <string_view>

class QPainter;

namespace orv {

// One navigation entry of the sidebar: a symbol and a one-line title, 32 tall; muted entries
// are smaller and greyer, the highlighted one sits on a rounded fill.
struct ClaudeNavItem {
  static constexpr double height = 32;
  std::string_view symbol;
  QString title;
  bool highlighted = false;
  bool muted = false;
  void paint(QPainter& painter, const QRectF& rect) const;
};

} // namespace orv
