/*
 * Finds and paints the picture of where a take comes from or goes to. Painting asks for the site's
 * picture first, then the application's icon, and hands over to SymbolGlyph when both are null. An
 * application lookup goes from cache to desktop entries to icon theme. The entries and the found
 * images sit in one process-wide cache behind one mutex, which is not held while entries are
 * searched or an icon is loaded.
 */
#include "app/dictation/take/views/SourceAppIcon.h"

#include "app/dictation/destination/FaviconCache.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "base/TextFolding.h"
#include "platform/workspace/ApplicationAliases.h"
#include "platform/workspace/DesktopEntries.h"

#include <QIcon>
#include <QPainter>

#include <map>
#include <mutex>

namespace orv {
namespace {

constexpr int iconSide = 128; // cached once, scaled down when drawn

struct IconCache {
  // Guards both fields below. It is not recursive, so no function here may call another that locks
  // it while holding it.
  std::mutex mutex;
  std::shared_ptr<const DesktopEntries> entries;
  std::map<std::string, QImage> images;
};

IconCache& iconCache() {
  static IconCache cache;
  return cache;
}

// The first caller indexes the environment under the lock, so others wait instead of indexing
// twice. The shared pointer keeps a caller's list alive if setDesktopEntries swaps it meanwhile.
std::shared_ptr<const DesktopEntries> installedApplications() {
  IconCache& cache = iconCache();
  std::lock_guard lock(cache.mutex);
  if (!cache.entries)
    cache.entries = std::make_shared<const DesktopEntries>(DesktopEntries::fromEnvironment());
  return cache.entries;
}

std::string cacheKey(const std::optional<std::string>& bundleId,
                     const std::optional<std::string>& appName) {
  return bundleId.value_or("") + "|" + appName.value_or("");
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return TextFolding::lowercased(a) == TextFolding::lowercased(b);
}

// The entry of an application identifier: its desktop id, or the table identifier its id or
// window class stands for.
const DesktopEntries::Entry* entryById(const DesktopEntries& entries, const std::string& id) {
  // The first match wins. Desktop ids compare without regard to case, while the alias table's
  // answer must equal the id exactly.
  for (const auto& e : entries.entries())
    if (sameIgnoringCase(e.id, id) || ApplicationAliases::bundleIdentifier(e.id) == id ||
        (!e.startupWMClass.empty() && ApplicationAliases::bundleIdentifier(e.startupWMClass) == id))
      return &e;
  return nullptr;
}

const DesktopEntries::Entry* entryByName(const DesktopEntries& entries, const std::string& name) {
  for (const auto& e : entries.entries())
    if (e.name == name)
      return &e;
  return nullptr;
}

QImage iconOf(const DesktopEntries::Entry& entry) {
  if (entry.icon.empty())
    return {};
  const QString name = QString::fromStdString(entry.icon);
  // A leading slash means an image file; anything else is a name in the icon theme.
  const QIcon icon = name.startsWith('/') ? QIcon(name) : QIcon::fromTheme(name);
  if (icon.isNull())
    return {};
  return icon.pixmap(iconSide, iconSide).toImage();
}

} // namespace

std::string SourceAppIcon::lookupKey() const {
  return bundleId.value_or("") + "|" + appName.value_or("") + "|" + host.value_or("");
}

QImage SourceAppIcon::lookUpIcon(const std::optional<std::string>& bundleId,
                                 const std::optional<std::string>& appName) {
  const std::string key = cacheKey(bundleId, appName);
  IconCache& cache = iconCache();
  {
    // This lock must end with the block, because installedApplications takes the same mutex.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.images.find(key); it != cache.images.end())
      return it->second;
  }
  const auto entries = installedApplications();
  const DesktopEntries::Entry* entry = nullptr;
  if (bundleId && !bundleId->empty())
    entry = entryById(*entries, *bundleId);
  // A name holding a slash or colon, such as a path or web address, is not searched for.
  if (!entry && appName && !appName->empty() && appName->find_first_of("/:") == std::string::npos)
    entry = entryByName(*entries, *appName);
  QImage image = entry ? iconOf(*entry) : QImage();
  if (image.isNull())
    return {};
  std::lock_guard lock(cache.mutex);
  cache.images[key] = image;
  return image;
}

bool SourceAppIcon::isCached(const std::optional<std::string>& bundleId,
                             const std::optional<std::string>& appName) {
  IconCache& cache = iconCache();
  std::lock_guard lock(cache.mutex);
  return cache.images.count(cacheKey(bundleId, appName)) > 0;
}

void SourceAppIcon::setDesktopEntries(std::shared_ptr<const DesktopEntries> entries) {
  IconCache& cache = iconCache();
  std::lock_guard lock(cache.mutex);
  // A null pointer makes the next lookup index the environment again.
  cache.entries = std::move(entries);
  cache.images.clear();
}

QImage SourceAppIcon::image() const {
  QImage site = FaviconCache::shared().icon(host);
  return site.isNull() ? lookUpIcon(bundleId, appName) : site;
}

void SourceAppIcon::paint(QPainter& painter, const QRectF& square, bool dark) const {
  const QImage picture = image();
  if (!picture.isNull()) {
    // Kept to its aspect ratio inside the square.
    QSizeF fitted = QSizeF(picture.size()).scaled(square.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(square.center());
    painter.save();
    // Cached icons are up to 128 pixels wide and mostly shrink here; a 64 x 32 picture in a 14 x
    // 14 square is drawn 14 x 7, centred.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.restore();
    return;
  }
  // The default size of 14 gives a symbol of 9.8.
  SymbolGlyph::draw(painter, fallbackSymbol, square, fallbackSize.value_or(size * 0.7),
                    QFont::Medium, Palette::iconGrey.resolved(dark));
}

} // namespace orv
