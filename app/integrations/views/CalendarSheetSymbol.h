#pragma once

#include <QColor>
#include <QPixmap>

#include <string_view>

namespace orv {

// The calendar sheet's symbols from our own outlines: "calendar", "calendar.circle.fill",
// "calendar.badge.plus", "clock" and "location"; every other name is the panels' own glyph.
struct CalendarSheetSymbol {
  // The symbol at `points` in `color`, drawn at twice the resolution for sharp edges.
  static QPixmap pixmap(std::string_view name, double points, const QColor& color);
};

} // namespace orv
