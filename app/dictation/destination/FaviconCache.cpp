/*
 * Finds a picture for a host in two stages and remembers the answer. icon() normalises the host
 * and consults the map; on a miss lookUpIcon() tries the built-in table and then each profile
 * database in turn. For one database, chromiumIconData() opens the file, runs the query for up to
 * four address prefixes and hands back raw bytes, which Qt then decodes. mutex_ guards only
 * iconsByHost_, while found_ makes the listing of databases_ happen once.
 */
#include "app/dictation/destination/FaviconCache.h"

#include "app/dictation/destination/AssetImages.h"
#include "app/dictation/destination/DestinationKey.h"
#include "app/dictation/destination/WebHosts.h"
#include "base/Paths.h"
#include "base/URLComponents.h"

#include <sqlite3.h>

#include <algorithm>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

bool isProfileFolder(const std::string& name) {
  return name == "Default" || name.rfind("Profile ", 0) == 0;
}

// The error-code overload reports a missing or unreachable path as false instead of throwing.
bool isReadableFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec) && ::access(file.c_str(), R_OK) == 0;
}

const char* const iconQuery = "SELECT b.image_data\n"
                              "  FROM icon_mapping m\n"
                              "  JOIN favicon_bitmaps b ON b.icon_id = m.icon_id\n"
                              " WHERE m.page_url = ?1 OR (m.page_url >= ?2 AND m.page_url < ?3)\n"
                              " ORDER BY b.width DESC\n"
                              " LIMIT 1";

// The first column of the query's one row for the prefix, when it is a blob of a byte or more.
std::optional<std::string> bitmapForPrefix(sqlite3* db, const std::string& prefix) {
  sqlite3_stmt* statement = nullptr;
  // A file with other tables or columns fails here, not at opening, and counts as having no icon.
  if (sqlite3_prepare_v2(db, iconQuery, -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return std::nullopt;
  }
  const std::string params[] = {prefix, prefix + "/", prefix + "0"};
  for (int i = 0; i < 3; ++i)
    sqlite3_bind_text(statement, i + 1, params[i].c_str(), int(params[i].size()), SQLITE_TRANSIENT);
  std::optional<std::string> out;
  if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_BLOB) {
    const int size = sqlite3_column_bytes(statement, 0);
    const void* bytes = sqlite3_column_blob(statement, 0);
    // The blob belongs to the statement, so it has to be copied before the finalize below.
    if (size > 0 && bytes)
      out = std::string(static_cast<const char*>(bytes), size_t(size));
  }
  sqlite3_finalize(statement);
  return out;
}

} // namespace

FaviconCache::FaviconCache(std::vector<std::filesystem::path> browserFolders)
    : folders_(std::move(browserFolders)) {}

FaviconCache& FaviconCache::shared() {
  static FaviconCache cache(
      {Paths::configHome() / "google-chrome", Paths::configHome() / "chromium"});
  return cache;
}

const std::vector<std::pair<std::string, std::string>>& FaviconCache::siteIconNames() {
  namespace H = WebHosts;
  static const std::vector<std::pair<std::string, std::string>> table{
      {H::gmail, "ServiceIconGmail"},
      {H::slack, "ServiceIconSlack"},
      {H::whatsAppWeb, "ServiceIconWhatsApp"},
      {H::googleCalendar, "ServiceIconGoogleCalendar"},
      {H::gemini, "ServiceIconGemini"},
      {H::outlookLive, "ServiceIconOutlook"},
      {H::outlookOffice, "ServiceIconOutlook"},
      {H::outlookOffice365, "ServiceIconOutlook"},
      {H::youTube, "SiteIconYouTube"},
      {H::reddit, "SiteIconReddit"},
      {H::x, "SiteIconX"},
      {H::xFormer, "SiteIconX"},
      {H::linkedIn, "SiteIconLinkedIn"},
      {H::instagram, "SiteIconInstagram"},
      {H::facebook, "SiteIconFacebook"},
      {H::tikTok, "SiteIconTikTok"},
      {H::chatGPT, "SiteIconChatGPT"},
      {H::chatGPTFormer, "SiteIconChatGPT"},
      {H::claude, "SiteIconClaude"},
      {H::googleDocs, "SiteIconGoogleDocs"},
      {H::linear, "SiteIconLinear"},
      {H::googleMeet, "SiteIconGoogleMeet"},
      {H::teams, "SiteIconTeams"},
      {H::teamsLive, "SiteIconTeams"},
      {H::telegramWeb, "SiteIconTelegram"}};
  return table;
}

QImage FaviconCache::icon(const std::optional<std::string>& host) {
  const auto normalized = normalizedWebHost(host);
  if (!normalized)
    return {};
  {
    std::lock_guard lock(mutex_);
    if (auto it = iconsByHost_.find(*normalized); it != iconsByHost_.end())
      return it->second;
  }
  // Searched without the lock, so slow file access for one host does not hold up the others. Two
  // threads may search for the same host at once; emplace keeps the first result and both return
  // it.
  QImage found = lookUpIcon(*normalized);
  std::lock_guard lock(mutex_);
  return iconsByHost_.emplace(*normalized, std::move(found)).first->second;
}

QImage FaviconCache::lookUpIcon(const std::string& normalizedHost) {
  for (const auto& [host, name] : siteIconNames())
    if (host == normalizedHost) {
      // A listed site whose picture is null is not a miss yet: the search goes on to the browser
      // databases.
      if (QImage image = AssetImages::image(name); !image.isNull())
        return image;
      break;
    }
  for (const auto& database : databases()) {
    auto bytes = chromiumIconData(database, normalizedHost);
    if (!bytes)
      continue;
    QImage image =
        QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()), int(bytes->size()));
    if (!image.isNull())
      return image;
  }
  return {};
}

// The list does not change after the first call, so the returned reference stays valid as long as
// the cache. Profiles created later are not noticed.
const std::vector<FaviconCache::Database>& FaviconCache::databases() {
  std::call_once(found_, [this] { databases_ = databasesIn(folders_); });
  return databases_;
}

std::vector<FaviconCache::Database>
FaviconCache::databasesIn(const std::vector<std::filesystem::path>& folders) {
  std::vector<Database> out;
  for (const auto& folder : folders) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      names.push_back(it->path().filename().string());
    // Directory order is unspecified, and sorting makes the search order repeatable. It goes by
    // text, not number: "Default", "Profile 1", "Profile 10", "Profile 2".
    std::sort(names.begin(), names.end()); // bytes of UTF-8 sort in code-point order
    for (const auto& name : names) {
      const fs::path file = folder / name / "Favicons";
      if (isProfileFolder(name) && isReadableFile(file))
        out.push_back({file});
    }
  }
  return out;
}

std::string FaviconCache::immutableURI(const std::filesystem::path& file) {
  std::string uri = "file://";
  for (const auto& part : fs::absolute(file).relative_path())
    uri += "/" + URLComponents::percentEncode(part.string());
  return uri + "?immutable=1";
}

// The caller owns the returned handle and must close it. SQLITE_OPEN_URI is what makes SQLite read
// "immutable=1" as a parameter and not as part of a file name.
sqlite3* FaviconCache::openImmutable(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(immutableURI(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it must still be closed.
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 50);
  return db;
}

std::array<std::string, 4> FaviconCache::pageURLPrefixes(const std::string& host) {
  return {"https://" + host, "https://www." + host, "http://" + host, "http://www." + host};
}

std::optional<std::string> FaviconCache::chromiumIconData(const Database& database,
                                                          const std::string& normalizedHost) {
  sqlite3* db = openImmutable(database.file);
  if (!db)
    return std::nullopt;
  std::optional<std::string> out;
  for (const auto& prefix : pageURLPrefixes(normalizedHost))
    if ((out = bitmapForPrefix(db, prefix)))
      break;
  sqlite3_close(db);
  return out;
}

} // namespace orv
