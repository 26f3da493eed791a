#pragma once

#include <QImage>
#include <QRectF>

#include <memory>
#include <optional>
#include <string>

class QPainter;

namespace orv {

class DesktopEntries;

// The icon of where a take or note comes from or goes to, in a size x size square: the web
// site's picture when `host` has one, else the application's icon (its desktop entry's Icon
// through the icon theme, the entry found by identifier or by name), drawn in its own colours;
// else the fallback symbol at 70 % of the size (or fallbackSize) in the icon grey.
struct SourceAppIcon {
  std::optional<std::string> bundleId;
  std::optional<std::string> appName;
  double size = 14;
  std::string fallbackSymbol = "app";
  std::optional<std::string> host;
  std::optional<double> fallbackSize;

  // "bundleId|appName|host", absent parts empty: one lookup of a view.
  std::string lookupKey() const;
  // The picture this view shows: the site's, else the application's; null for none.
  QImage image() const;
  void paint(QPainter& painter, const QRectF& square, bool dark) const;

  // The application's icon, kept in the process-wide cache under "bundleId|appName"; a null
  // image for none (a miss is not kept, so an application installed later is found).
  static QImage lookUpIcon(const std::optional<std::string>& bundleId,
                           const std::optional<std::string>& appName);
  static bool isCached(const std::optional<std::string>& bundleId,
                       const std::optional<std::string>& appName);
  // Replaces the installed applications the lookups read (the environment's, indexed on first
  // use) and empties the cache.
  static void setDesktopEntries(std::shared_ptr<const DesktopEntries> entries);
};

} // namespace orv
