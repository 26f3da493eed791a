#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>

namespace orv::testing {

// What the still-picture tests check of a picture: where it is opaque, and whether a colour
// appears (opaque, within 24 per channel) in an area.
inline QRect opaqueBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) >= 128)
        bounds |= QRect(x, y, 1, 1);
  return bounds;
}

inline bool hasColourIn(const QImage& image, const QRect& area, const QColor& colour) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = QColor::fromRgba(image.pixel(x, y));
      if (c.alpha() > 240 && std::abs(c.red() - colour.red()) < 24 &&
          std::abs(c.green() - colour.green()) < 24 && std::abs(c.blue() - colour.blue()) < 24)
        return true;
    }
  return false;
}

} // namespace orv::testing
