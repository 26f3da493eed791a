#pragma once

#include <QRectF>
#include <QString>

#include <utility>

class QPainter;

namespace orv {

// The mock browser's address field: site settings, the address (host dark, path grey) and a
// bookmark star, on a pale capsule.
struct Omnibox {
  static constexpr double height = 28;
  // The address split at its first "/": the host, and the path with its "/" (empty without).
  static std::pair<QString, QString> addressRuns(const QString& url);
  static void paint(QPainter& painter, const QRectF& field, const QString& url);
};

} // namespace orv
