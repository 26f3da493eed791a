/*
 * Paints a tile's icon as a clipped picture with an edge stroked over it. The widget only supplies
 * its size and theme to the static painter, which can equally draw into another painter at any
 * square.
 */
#include "app/styles/views/AppTileIcon.h"

#include "app/dictation/destination/AssetImages.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SourceAppIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

AppTileIcon::AppTileIcon(AppTile tile, double size, QWidget* parent)
    : QWidget(parent), tile_(std::move(tile)), size_(size) {
  setFixedSize(int(size), int(size));
  // Clicks fall through to the widget underneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AppTileIcon::paintIcon(QPainter& p, const AppTile& tile, const QRectF& square, bool dark) {
  const double size = square.width();
  QPainterPath shape;
  shape.addRoundedRect(square, size * 0.225, size * 0.225);
  // Saved and restored so the caller's clip, pen and hints survive.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setClipPath(shape);
  // A tile without an asset and an asset that yields a null image both take the fallback below.
  const QImage picture = tile.asset ? AssetImages::image(*tile.asset) : QImage();
  if (!picture.isNull()) {
    p.drawImage(square, picture);
  } else {
    p.fillRect(square, Palette::panelFill.resolved(dark));
    // In a 50-point square the fallback icon is 36 across, leaving 7 on each side.
    const double inner = size * 0.72;
    QRectF box(0, 0, inner, inner);
    box.moveCenter(square.center());
    SourceAppIcon{tile.id, tile.name, inner, "app.dashed", std::nullopt, std::nullopt}.paint(p, box,
                                                                                             dark);
  }
  // The pen is centred on the path, so the clip would cut off the outer half of the hairline.
  p.setClipping(false);
  p.setPen(QPen(Palette::hairline.resolved(dark), 0.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  p.restore();
}

void AppTileIcon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintIcon(p, tile_, QRectF(0, 0, size_, size_), Palette::isDark(*this));
}

} // namespace orv
