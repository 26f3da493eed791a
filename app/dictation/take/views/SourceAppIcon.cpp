#include "app/dictation/take/views/SourceAppIcon.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "platform/workspace/DesktopEntries.h"

#include <QIcon>
#include <QPainter>

#include <map>

namespace orv {
namespace {

QIcon lookUp(const std::optional<std::string>& bundleId, const std::optional<std::string>& name) {
  static const DesktopEntries entries = DesktopEntries::fromEnvironment();
  auto entry = entries.find(bundleId, name, std::nullopt);
  if (!entry && name) {
    for (const auto& e : entries.entries())
      if (e.name == *name) {
        entry = e;
        break;
      }
  }
  if (!entry || entry->icon.empty())
    return {};
  const QString icon = QString::fromStdString(entry->icon);
  return icon.startsWith('/') ? QIcon(icon) : QIcon::fromTheme(icon);
}

} // namespace

QPixmap SourceAppIcon::image() const {
  static std::map<std::pair<std::string, std::string>, QIcon> cache;
  const auto key = std::pair{bundleId.value_or(""), appName.value_or("")};
  auto it = cache.find(key);
  if (it == cache.end())
    it = cache.emplace(key, lookUp(bundleId, appName)).first;
  if (it->second.isNull())
    return {};
  return it->second.pixmap(int(size), int(size));
}

void SourceAppIcon::paint(QPainter& painter, const QRectF& square, bool dark) const {
  const QPixmap pixmap = image();
  if (!pixmap.isNull()) {
    painter.drawPixmap(square, pixmap, QRectF(pixmap.rect()));
    return;
  }
  SymbolGlyph::draw(painter, fallbackSymbol, square, fallbackSize.value_or(size * 0.7),
                    QFont::Medium, Palette::mutedText.resolved(dark));
}

} // namespace orv
