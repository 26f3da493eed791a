#pragma once

#include <QPainter>
#include <QRectF>
#include <string_view>

namespace orv {

// A sticker picture; without artwork of its own it draws its fallback symbol ("flame.fill")
// in the accent colour at 0.72 of its size.
struct StickerIcon {
  static void draw(QPainter& painter, std::string_view fallbackSymbol, const QRectF& box);
};

} // namespace orv
