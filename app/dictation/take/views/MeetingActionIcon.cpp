/*
 * Finds an icon for an application in three steps: the per-application cache, then the installed
 * desktop entries, then artwork painted here. The overload with a reader does the search and owns
 * the cache; the other one supplies a reader that reuses its last index for a few seconds. All
 * caches are function statics without locks, so calls have to stay on one thread.
 */
#include "app/dictation/take/views/MeetingActionIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <chrono>
#include <map>
#include <optional>

namespace orv {
namespace {

QIcon installedIcon(MeetingAction::App app, const DesktopEntries& entries) {
  for (const auto& identifier : MeetingAction::bundleIdentifiers(app)) {
    const auto entry = entries.forBundleIdentifier(identifier);
    // A missing entry or an unusable icon moves on to the next identifier; the first that yields
    // an icon wins.
    if (!entry || entry->icon.empty())
      continue;
    const QString name = QString::fromStdString(entry->icon);
    if (name.startsWith('/')) {
      QIcon file(name);
      // QIcon built from a file name is not null even if the file is missing, so isNull could not
      // tell; having no sizes can.
      if (!file.availableSizes().isEmpty()) // a file that can be read
        return file;
    } else if (QIcon themed = QIcon::fromTheme(name); !themed.isNull()) {
      return themed;
    }
  }
  return {};
}

// A rounded white tile with the service's mark in its colours.
QIcon drawnArtwork(const std::function<void(QPainter&, const QRectF&)>& mark) {
  constexpr int side = 128;
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath tile;
  // The sides work out as a corner radius of 28.16 and, below, an inset of 20.48 that leaves the
  // mark a square of 87.04.
  tile.addRoundedRect(QRectF(0, 0, side, side), side * 0.22, side * 0.22);
  painter.fillPath(tile, Qt::white);
  mark(painter, QRectF(side * 0.16, side * 0.16, side * 0.68, side * 0.68));
  // Painting has to end before the pixmap is handed to the icon.
  painter.end();
  return QIcon(pixmap);
}

void gmailMark(QPainter& p, const QRectF& r) {
  // An envelope whose flap is the red M.
  const QRectF body(r.left(), r.top() + r.height() * 0.15, r.width(), r.height() * 0.7);
  p.fillRect(body, QColor(0xF1, 0xF3, 0xF4));
  QPen pen(QColor(0xEA, 0x43, 0x35), r.width() * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.drawPolyline(QPolygonF(
      {body.bottomLeft(), body.topLeft(), body.center(), body.topRight(), body.bottomRight()}));
}

void slackMark(QPainter& p, const QRectF& r) {
  // Four rounded bars in Slack's four colours, crossed like a hash.
  const QColor colours[] = {QColor(0x36, 0xC5, 0xF0), QColor(0x2E, 0xB6, 0x7D),
                            QColor(0xEC, 0xB2, 0x2E), QColor(0xE0, 0x1E, 0x5A)};
  // For a width of 100 the bars are 20 thick with centre lines at 30 and 70, so the first one
  // covers y 20 to 40.
  const double w = r.width() * 0.2, gap = r.width() * 0.3;
  const QRectF bars[] = {
      {r.left(), r.top() + gap - w / 2, r.width(), w},
      {r.left() + r.width() - gap - w / 2, r.top(), w, r.height()},
      {r.left(), r.top() + r.height() - gap - w / 2, r.width(), w},
      {r.left() + gap - w / 2, r.top(), w, r.height()},
  };
  // Drawn in array order, so a later bar covers an earlier one where they cross.
  for (int i = 0; i < 4; ++i) {
    QPainterPath bar;
    bar.addRoundedRect(bars[i], w / 2, w / 2);
    p.fillPath(bar, colours[i]);
  }
}

} // namespace

QIcon MeetingActionIcon::artwork(const std::string& name) {
  static std::map<std::string, QIcon> drawn;
  auto it = drawn.find(name);
  if (it != drawn.end())
    return it->second;
  // Only the known names are stored, so other names do not grow the map.
  if (name == "ServiceIconGmail")
    return drawn[name] = drawnArtwork(gmailMark);
  if (name == "ServiceIconSlack")
    return drawn[name] = drawnArtwork(slackMark);
  return {};
}

QIcon MeetingActionIcon::icon(MeetingAction::App app) {
  // Badges are drawn on every frame: the desktop files are read again at most every few
  // seconds, however many misses come in between.
  static std::optional<DesktopEntries> index;
  static std::chrono::steady_clock::time_point readAt;
  return icon(app, [] {
    const auto now = std::chrono::steady_clock::now();
    // Reached only on a cache miss for an application that has identifiers. The first call always
    // reads, as the index is still unset.
    if (!index || now - readAt > std::chrono::seconds(5)) {
      index = DesktopEntries::fromEnvironment();
      readAt = now;
    }
    return *index;
  });
}

QIcon MeetingActionIcon::icon(MeetingAction::App app,
                              const std::function<DesktopEntries()>& installed) {
  // Shared by both overloads and keyed by application alone: after a hit, `installed` is not
  // called.
  static std::map<MeetingAction::App, QIcon> found;
  if (auto it = found.find(app); it != found.end())
    return it->second;
  QIcon icon;
  if (!MeetingAction::bundleIdentifiers(app).empty())
    icon = installedIcon(app, installed());
  if (icon.isNull())
    icon = artwork(MeetingAction::assetImageName(app));
  // Drawn artwork is kept just like an installed icon; only a null result leaves the next call to
  // search again.
  if (!icon.isNull())
    found[app] = icon;
  return icon;
}

} // namespace orv
