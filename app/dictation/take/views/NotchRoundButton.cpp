/*
 * Paints a circular button from its hover state and, in the same pass, appends the matching hit
 * target, so what is seen and what is pressed share one circle.
 */
#include "app/dictation/take/views/NotchRoundButton.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>

namespace orv {

void NotchRoundButton::paint(QPainter& p, QPointF centre, bool reduceMotion,
                             std::vector<PanelHitTarget>& targets,
                             const QString& accessibleName) const {
  const double scale = isHovering && !reduceMotion ? 1.06 : 1;
  const double r = size / 2 * scale;
  const QRectF circle(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
  QColor fill = Palette::textPrimary.dark;
  fill.setAlphaF(isHovering ? 0.26f : 0.14f);
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(circle);
  QColor glyph = Palette::textPrimary.dark;
  glyph.setAlphaF(isHovering ? 1.0f : 0.72f);
  SymbolGlyph::draw(p, systemImage, circle, 9 * scale, QFont::Bold, glyph);
  p.restore();
  // Mapped with the transform left after restore, which is the caller's, so the target follows any
  // translation or scaling. The hovered circle is larger here too: radius 11.66 instead of 11.
  targets.push_back({p.transform().mapRect(circle), action, help, accessibleName, true});
}

} // namespace orv
