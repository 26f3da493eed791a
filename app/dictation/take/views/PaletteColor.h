#pragma once

#include <QColor>

namespace orv {

// A design colour with its light and dark values.
struct PaletteColor {
  QColor light;
  QColor dark;
  QColor resolved(bool darkAppearance) const { return darkAppearance ? dark : light; }
};

} // namespace orv
