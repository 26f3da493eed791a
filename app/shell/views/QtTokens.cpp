/*
 * Converts design tokens to Qt colours and fonts by value, so a result never changes after it is
 * returned.
 */
#include "app/shell/views/QtTokens.h"

#include "app/shell/views/DesktopAppearance.h"

namespace orv {

QColor toQColor(const Rgba& c) {
  return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha);
}

// The appearance is read at the moment of the call; a caller that stores the colour must convert
// again after a switch between light and dark.
QColor toQColor(const DynamicColor& c) {
  return toQColor(c.resolved(DesktopAppearance::isDark()));
}

QFont toQFont(const FontToken& token) {
  QFont font;
  font.setPointSizeF(token.size);
  switch (token.weight) {
  case FontWeight::regular:
    font.setWeight(QFont::Normal);
    break;
  case FontWeight::medium:
    font.setWeight(QFont::Medium);
    break;
  case FontWeight::semibold:
    font.setWeight(QFont::DemiBold);
    break;
  case FontWeight::bold:
    font.setWeight(QFont::Bold);
    break;
  }
  return font;
}

} // namespace orv
