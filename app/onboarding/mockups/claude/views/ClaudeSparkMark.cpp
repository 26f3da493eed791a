/*
 * Copies an outline, fitted to a rectangle, into a QPainterPath, element by element and in order.
 * The spark and the ghost share that conversion and differ in the outline they hand to it. The
 * spark can also be filled here in the accent colour, with the painter's state restored
 * afterwards, while the ghost is handed back as a path.
 */
#include "app/onboarding/mockups/claude/views/ClaudeSparkMark.h"

#include "app/onboarding/mockups/claude/ClaudeGhostShape.h"
#include "app/onboarding/mockups/claude/ClaudeSparkShape.h"
#include "app/onboarding/mockups/claude/views/ClaudeColors.h"

#include <QPainter>

namespace orv {

QPainterPath ClaudeSparkMark::path(const ClaudeOutline& outline, const QRectF& rect) {
  using K = ClaudeOutline::Kind;
  QPainterPath p;
  for (const auto& e : outline.fitted(rect.x(), rect.y(), rect.width(), rect.height())) {
    const auto& v = e.v;
    switch (e.kind) {
    case K::move:
      p.moveTo(v[0], v[1]);
      break;
    case K::line:
      p.lineTo(v[0], v[1]);
      break;
    case K::cubic:
      p.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
      break;
    // The last two values are Qt's start angle and sweep in degrees, positive running
    // counter-clockwise; arcTo joins the current point to the arc's start with a line.
    case K::arc:
      p.arcTo(QRectF(v[0], v[1], v[2], v[3]), v[4], v[5]);
      break;
    case K::close:
      p.closeSubpath();
      break;
    case K::ellipse:
      p.addEllipse(QRectF(v[0], v[1], v[2], v[3]));
      break;
    }
  }
  return p;
}

QPainterPath ClaudeSparkMark::sparkPath(const QRectF& rect) {
  return path(ClaudeSparkShape::outline(), rect);
}

QPainterPath ClaudeSparkMark::ghostPath(const QRectF& rect) {
  return path(ClaudeGhostShape::outline(), rect);
}

void ClaudeSparkMark::paint(QPainter& painter, const QRectF& rect) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(sparkPath(rect), ClaudeColors::accent());
  painter.restore();
}

} // namespace orv
