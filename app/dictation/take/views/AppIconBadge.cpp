/*
 * Paints the application's icon if there is one and returns; otherwise it fills a rounded tile and
 * draws the fallback symbol on it. Both ways save and restore the painter, so the caller's render
 * hints survive.
 */
#include "app/dictation/take/views/AppIconBadge.h"

#include "app/dictation/take/views/MeetingActionIcon.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orv {

void AppIconBadge::paint(QPainter& painter, const QPointF& centre, bool darkAppearance) const {
  const QRectF square(centre.x() - size / 2, centre.y() - size / 2, size, size);
  if (const QIcon icon = MeetingActionIcon::icon(app); !icon.isNull()) {
    // Asks for device pixels, rounded up: a size of 20 at a ratio of 1.5 needs 30. The whole
    // pixmap is then fitted to the logical square.
    const int pixels = int(std::ceil(size * painter.device()->devicePixelRatioF()));
    const QPixmap pixmap = icon.pixmap(pixels, pixels);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(square, pixmap, QRectF(pixmap.rect()));
    painter.restore();
    return;
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath tile;
  tile.addRoundedRect(square, cornerRadius(), cornerRadius());
  painter.fillPath(tile, Palette::panelFill.resolved(darkAppearance));
  SymbolGlyph::draw(painter, MeetingAction::fallbackSymbolName(app), square, symbolPoints(),
                    QFont::Medium, Palette::accent.resolved(darkAppearance));
  painter.restore();
}

} // namespace orv
