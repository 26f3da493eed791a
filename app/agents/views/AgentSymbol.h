#pragma once

#include <QColor>
#include <QPixmap>

#include <string>

namespace orv {

// The page's symbols by their design names: the desktop icon theme's icon where it has one of
// the matching freedesktop names, otherwise a glyph of our own drawn in `color`.
class AgentSymbol {
public:
  static QPixmap pixmap(const std::string& name, const QColor& color, int points);
  // The freedesktop icon name used for a design name; empty when there is none.
  static std::string themeName(const std::string& name);
};

} // namespace orv
