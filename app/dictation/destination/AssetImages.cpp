/*
 * Supplies square images for a fixed list of icon names by drawing them at run time: a coloured
 * tile with one or two white letters. The name alone determines both letters and colour, so a
 * given icon looks the same from run to run. A request is checked against the list, then answered
 * from a process-wide cache that a mutex guards, and the tile is drawn on its first request. That
 * first request also settles whether the tile has letters, which depends on a GUI application
 * existing at that moment.
 */
#include "app/dictation/destination/AssetImages.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <map>
#include <mutex>
#include <set>

namespace orv {
namespace {

// A name has to be listed here before image will draw it; no other table needs an entry, since
// letters and colour are worked out from the name.
const std::set<std::string>& assetNames() {
  static const std::set<std::string> names{"ServiceIconGmail",
                                           "ServiceIconSlack",
                                           "ServiceIconWhatsApp",
                                           "ServiceIconGoogleCalendar",
                                           "ServiceIconGemini",
                                           "ServiceIconOutlook",
                                           "ServiceIconDesktopCalendar",
                                           "ServiceIconMicrosoftCalendar",
                                           "SiteIconYouTube",
                                           "SiteIconReddit",
                                           "SiteIconX",
                                           "SiteIconLinkedIn",
                                           "SiteIconInstagram",
                                           "SiteIconFacebook",
                                           "SiteIconTikTok",
                                           "SiteIconChatGPT",
                                           "SiteIconClaude",
                                           "SiteIconGoogleDocs",
                                           "SiteIconLinear",
                                           "SiteIconGoogleMeet",
                                           "SiteIconTeams",
                                           "SiteIconTelegram",
                                           "AppTileCodex",
                                           "AppTileClaude",
                                           "AppTileChatGPT",
                                           "AppTileEvolution",
                                           "AppTileOutlook",
                                           "AppTileSlack",
                                           "AppTileWhatsApp",
                                           "AppTileMessages",
                                           "AppTileObsidian",
                                           "AppTileGmail",
                                           "AppTileProtonMail",
                                           "AppTileFastmail",
                                           "AppTileSuperhuman",
                                           "AppTileTelegram",
                                           "AppTileDiscord",
                                           "AppTileGoogleChat",
                                           "AppTileGemini",
                                           "AppTileNotion",
                                           "AppTileGoogleDocs",
                                           "AppTileGoogleKeep",
                                           "AppTileGitHub",
                                           "AppTileGitLab",
                                           "AppTileLinear",
                                           "AppTileX",
                                           "AppTileLinkedIn",
                                           "AppTileReddit",
                                           "AppTileInstagram",
                                           "AppTileFacebook",
                                           "AppTileThreads",
                                           "AppTileBluesky",
                                           "AppTileTikTok",
                                           "AppTileGoogleCalendar",
                                           "AppTileTodoist",
                                           "AppTileAsana",
                                           "AppTileTrello",
                                           "AppTileClickUp",
                                           "AppTileGoogleTasks",
                                           "AppTileDesktopCalendar"};
  return names;
}

// "ServiceIconGoogleCalendar" -> "GC": the first two capitals after the family prefix.
QString monogramOf(const std::string& name) {
  std::string stem = name;
  // Calling rfind with position 0 tests the start of the name only. Without this step the prefix
  // would supply the letters, and "AppTileSlack" would give "AT" instead of "S".
  for (const char* prefix : {"ServiceIcon", "SiteIcon", "AppTile"})
    if (stem.rfind(prefix, 0) == 0)
      stem.erase(0, std::string(prefix).size());
  QString letters;
  // Counts ASCII capitals and stops adding after two: "GitHub" gives "GH", "Gmail" gives "G". A
  // stem without capitals ends up as a question mark.
  for (char c : stem)
    if (c >= 'A' && c <= 'Z' && letters.size() < 2)
      letters += QChar(c);
  return letters.isEmpty() ? QString("?") : letters;
}

// Hashes the name to one of eight colours. The hash is written out here because std::hash promises
// no particular values, and tiles would then be free to change colour between builds.
QColor monogramColour(const std::string& name) {
  static const QColor colours[] = {QColor(0x3B, 0x6E, 0xD8), QColor(0x2E, 0x9E, 0x6B),
                                   QColor(0xD9, 0x5B, 0x43), QColor(0x7A, 0x4F, 0xC9),
                                   QColor(0xE0, 0x9B, 0x2D), QColor(0x25, 0x8F, 0xA8),
                                   QColor(0xC2, 0x41, 0x7E), QColor(0x4B, 0x55, 0x63)};
  // The full name, prefix included, goes into the hash, as in "SAppTileSlack". Two icons of one
  // service can therefore differ in colour.
  std::string stem = monogramOf(name).toStdString() + name;
  unsigned hash = 2166136261u;
  // Reading bytes as unsigned char avoids sign extension, and unsigned overflow wraps by
  // definition, so the result is well defined.
  for (unsigned char c : stem)
    hash = (hash ^ c) * 16777619u;
  // The divisor follows the length of the array. Adding or removing a colour is possible without
  // touching this line, but it reassigns the colours of existing icons.
  return colours[hash % (sizeof(colours) / sizeof(colours[0]))];
}

QImage drawMonogram(const std::string& name) {
  constexpr int side = 128;
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, so the corners outside the rounded square would show
  // garbage without this fill.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(monogramColour(name));
  // The radius scales with the side: 128 * 0.225 gives 28.8 pixels.
  p.drawRoundedRect(QRectF(0, 0, side, side), side * 0.225, side * 0.225);
  // Text needs the GUI application's fonts; without one the square stays plain.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    const QString letters = monogramOf(name);
    QFont font;
    // Two letters get a smaller size so that the pair fits the width of the tile.
    font.setPixelSize(letters.size() == 1 ? 64 : 52);
    font.setWeight(QFont::Bold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, letters);
  }
  return image;
}

} // namespace

bool AssetImages::has(const std::string& name) {
  return assetNames().count(name) > 0;
}

// Returns a null image for an unlisted name before touching the cache, which therefore cannot grow
// beyond the list.
QImage AssetImages::image(const std::string& name) {
  if (!has(name))
    return {};
  static std::mutex mutex;
  static std::map<std::string, QImage> drawn;
  // Held through lookup and drawing, so two threads asking for the same new name do not both draw
  // it. Other callers wait while a tile is being drawn.
  std::lock_guard lock(mutex);
  auto it = drawn.find(name);
  if (it == drawn.end())
    it = drawn.emplace(name, drawMonogram(name)).first;
  // QImage shares its pixels until one copy is changed, so returning by value is cheap and a
  // caller that paints on the result leaves the cached tile as it was.
  return it->second;
}

} // namespace orv
