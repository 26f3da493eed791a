#pragma once

#include <QPixmap>
#include <QRectF>

#include <optional>
#include <string>

class QPainter;

namespace orv {

// The icon of a take's destination: the application's desktop-entry icon (found by its id or
// its name), drawn in its own colours in a size x size square; until one is found, or when none
// is, the fallback symbol at 70 % of the size (or fallbackSize) in the muted grey. Web sites
// have no icon of their own here, so a browser tab shows its browser's icon.
struct SourceAppIcon {
  std::optional<std::string> bundleId;
  std::optional<std::string> appName;
  std::optional<std::string> host;
  double size = 14;
  std::string fallbackSymbol = "app";
  std::optional<double> fallbackSize;

  // The application's icon at the size, looked up once per identity; a null pixmap for none.
  QPixmap image() const;
  void paint(QPainter& painter, const QRectF& square, bool dark) const;
};

} // namespace orv
