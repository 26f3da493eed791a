#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The AI-chat sidebar, 272 wide: the title with the view switch, the navigation, the projects,
// pinned and recent chats, and the account bar over the bottom 56 points. A still picture.
struct ClaudeSidebar {
  static constexpr double width = 272;
  static constexpr double accountBarHeight = 56;
  static void paint(QPainter& painter, const QRectF& rect);
};

} // namespace orv
