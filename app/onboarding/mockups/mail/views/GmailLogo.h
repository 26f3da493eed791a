#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The mail logo: two posts and a flap over them, from path data in the view box `box`.
struct GmailLogo {
  QRectF box{8, 27, 176, 139};

  void paint(QPainter& painter, const QRectF& frame) const;
};

} // namespace orv
