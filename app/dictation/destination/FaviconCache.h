#pragma once

#include <QImage>

#include <array>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace orv {

// A small picture for a web site given by its host: from the application's own pictures of
// well-known sites, else from the "Favicons" SQLite files the browser profiles keep
// (Chrome, then Chromium). The files are opened read-only and immutable, so a running browser's
// lock never blocks us and nothing is written next to them. Every failure (a missing, truncated
// or foreign file, a changed schema, bytes that are no image) quietly moves the search on; nothing
// is logged. Results, misses included, are kept per host for the life of the object.
// Thread-safe.
class FaviconCache {
public:
  // One browser profile's "Favicons" file.
  struct Database {
    std::filesystem::path file;
    bool operator==(const Database&) const = default;
  };

  // `browserFolders` hold the profiles ("Default", "Profile 1"...), searched in this order.
  explicit FaviconCache(std::vector<std::filesystem::path> browserFolders);
  FaviconCache(const FaviconCache&) = delete;
  FaviconCache& operator=(const FaviconCache&) = delete;

  // The process-wide cache over $XDG_CONFIG_HOME's "google-chrome" and "chromium" folders.
  static FaviconCache& shared();

  // The site's picture, or a null image. The host is normalised (lower case, no leading
  // "www."); an absent or empty host gives none.
  QImage icon(const std::optional<std::string>& host);
  // The search itself, without the memo.
  QImage lookUpIcon(const std::string& normalizedHost);
  // The profile files, found once on first use.
  const std::vector<Database>& databases();

  // The 25 built-in sites: normalised host and the name of its picture.
  static const std::vector<std::pair<std::string, std::string>>& siteIconNames();
  // The profiles of the folders: "Default" and "Profile ..." entries in code-point order, each
  // with a readable "Favicons" file.
  static std::vector<Database> databasesIn(const std::vector<std::filesystem::path>& folders);
  // Opens the file read-only through its "file:...?immutable=1" URI with a 50 ms busy
  // time-out; null when it cannot be opened.
  static sqlite3* openImmutable(const std::filesystem::path& file);
  static std::string immutableURI(const std::filesystem::path& file);
  static std::array<std::string, 4> pageURLPrefixes(const std::string& normalizedHost);
  // The widest stored bitmap of the first prefix with one; none when every prefix fails.
  static std::optional<std::string> chromiumIconData(const Database& database,
                                                     const std::string& normalizedHost);

private:
  std::vector<std::filesystem::path> folders_;
  std::once_flag found_;
  std::vector<Database> databases_;
  std::mutex mutex_;
  std::map<std::string, QImage> iconsByHost_;
};

} // namespace orv
