// Site pictures: the built-in table, Chrome-style profile databases made here with SQLite, the
// page-address matching, the quiet failures and the per-host memo.
#include "app/dictation/destination/FaviconCache.h"
#include "app/dictation/destination/AssetImages.h"
#include "app/dictation/testing/DictationTestSupport.h"

#include <QBuffer>
#include <QGuiApplication>

#include <sqlite3.h>

#include <fstream>
#include <set>

namespace orv {

namespace fs = std::filesystem;

namespace {

QGuiApplication& faviconApp() {
  static int argc = 1;
  static char name[] = "favicon-test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QGuiApplication(argc, argv);
  return *app;
}

std::string pngOfWidth(int width) {
  QImage image(width, width, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

void execOrFail(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
}

// A profile's "Favicons" file as the browser writes it: pages mapped to icons, each icon with
// bitmaps of several widths.
class FaviconFile {
public:
  explicit FaviconFile(const fs::path& file) : file_(file) {
    fs::create_directories(file.parent_path());
    sqlite3_open(file.c_str(), &db_);
    execOrFail(db_, "CREATE TABLE icon_mapping(id INTEGER PRIMARY KEY, page_url LONGVARCHAR, "
                    "icon_id INTEGER);"
                    "CREATE TABLE favicon_bitmaps(id INTEGER PRIMARY KEY, icon_id INTEGER, "
                    "width INTEGER, height INTEGER, image_data BLOB);");
  }
  ~FaviconFile() { sqlite3_close(db_); }
  void add(const std::string& pageURL, std::vector<std::string> bitmaps, std::vector<int> widths) {
    const int icon = ++icons_;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "INSERT INTO icon_mapping(page_url, icon_id) VALUES(?, ?)", -1, &s,
                       nullptr);
    sqlite3_bind_text(s, 1, pageURL.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, icon);
    sqlite3_step(s);
    sqlite3_finalize(s);
    for (size_t i = 0; i < bitmaps.size(); ++i) {
      sqlite3_prepare_v2(db_,
                         "INSERT INTO favicon_bitmaps(icon_id, width, height, image_data) "
                         "VALUES(?, ?, ?, ?)",
                         -1, &s, nullptr);
      sqlite3_bind_int(s, 1, icon);
      sqlite3_bind_int(s, 2, widths[i]);
      sqlite3_bind_int(s, 3, widths[i]);
      sqlite3_bind_blob(s, 4, bitmaps[i].data(), int(bitmaps[i].size()), SQLITE_TRANSIENT);
      sqlite3_step(s);
      sqlite3_finalize(s);
    }
  }
  // A page with one icon drawn `width` points wide.
  void addPage(const std::string& pageURL, int width) {
    add(pageURL, {pngOfWidth(width)}, {width});
  }
  sqlite3* handle() { return db_; }

private:
  fs::path file_;
  sqlite3* db_ = nullptr;
  int icons_ = 0;
};

} // namespace

class FaviconCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    faviconApp();
    root_ = test::tempFolder("favicons");
    chrome_ = root_ / "google-chrome";
    chromium_ = root_ / "chromium";
  }
  FaviconCache makeCache() const { return FaviconCache({chrome_, chromium_}); }
  fs::path profile(const std::string& name, const fs::path& browser = {}) const {
    return (browser.empty() ? chrome_ : browser) / name / "Favicons";
  }
  static std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      out.insert(e.path().string() + ":" +
                 std::to_string(e.is_regular_file() ? fs::file_size(e.path()) : 0));
    return out;
  }

  fs::path root_, chrome_, chromium_;
};

TEST_F(FaviconCacheTest, BuiltInSitesAreStoredNormalisedAndNeverReachTheDatabases) {
  const auto& table = FaviconCache::siteIconNames();
  EXPECT_EQ(table.size(), 25u);
  std::set<std::string> hosts;
  for (const auto& [host, name] : table) {
    SCOPED_TRACE(host);
    hosts.insert(host);
    EXPECT_EQ(host.rfind("www.", 0), std::string::npos);
    EXPECT_EQ(QString::fromStdString(host).toLower().toStdString(), host);
    EXPECT_FALSE(AssetImages::image(name).isNull());
  }
  EXPECT_EQ(hosts.size(), 25u);

  // A profile that has its own picture of the site: the built-in one still wins.
  {
    FaviconFile file(profile("Default"));
    file.addPage("https://mail.google.com/mail/u/0/", 7);
  }
  FaviconCache cache = makeCache();
  const QImage gmail = cache.icon("WWW.Mail.Google.com");
  ASSERT_FALSE(gmail.isNull());
  EXPECT_EQ(gmail, AssetImages::image("ServiceIconGmail"));
  EXPECT_EQ(cache.icon("mail.google.com"), gmail);
  for (const std::optional<std::string>& none :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("www.")})
    EXPECT_TRUE(cache.icon(none).isNull());
}

TEST_F(FaviconCacheTest, ProfilesAreSearchedInCodePointOrderChromeBeforeChromium) {
  for (const char* name : {"Profile 2", "Profile 10", "Default", "Guest Profile", "System Profile",
                           "Profile 1", "default", "Profile"})
    FaviconFile file(profile(name));
  FaviconFile chromium(profile("Default", chromium_));
  fs::create_directories(chrome_ / "Profile 3"); // no favicon file
  std::vector<fs::path> files;
  for (const auto& d : FaviconCache::databasesIn({chrome_, chromium_}))
    files.push_back(d.file);
  EXPECT_EQ(files,
            (std::vector<fs::path>{profile("Default"), profile("Profile 1"), profile("Profile 10"),
                                   profile("Profile 2"), profile("Default", chromium_)}));
  EXPECT_TRUE(FaviconCache::databasesIn({root_ / "missing"}).empty());
}

TEST_F(FaviconCacheTest, AProfileDatabaseGivesTheWidestBitmapOfTheFirstMatchingPrefix) {
  {
    FaviconFile file(profile("Profile 1"));
    file.add("https://example.org/inbox", {pngOfWidth(16), pngOfWidth(64), pngOfWidth(32)},
             {16, 64, 32});
    file.addPage("http://example.org/", 48); // a later prefix: never reached
  }
  FaviconCache cache = makeCache();
  ASSERT_EQ(cache.databases().size(), 1u);
  const QImage image = cache.icon("www.EXAMPLE.org");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 64);
  EXPECT_EQ(FaviconCache::immutableURI("/tmp/Profile 1/Favicons"),
            "file:///tmp/Profile%201/Favicons?immutable=1");
}

TEST_F(FaviconCacheTest, PageAddressesMatchTheHostExactlyUnderEachPrefix) {
  EXPECT_EQ(FaviconCache::pageURLPrefixes("example.org"),
            (std::array<std::string, 4>{"https://example.org", "https://www.example.org",
                                        "http://example.org", "http://www.example.org"}));
  struct Case {
    const char* stored;
    bool found;
  } cases[] = {
      {"https://example.org", true}, // the prefix itself, no path
      {"https://example.org/", true},
      {"https://www.example.org/a?b", true},
      {"http://example.org/x", true},
      {"http://www.example.org/only/here", true}, // the fourth prefix
      {"https://example.org:8443/", false},       // a port
      {"https://example.organic/", false},        // a longer host
      {"https://example.org.evil.test/", false},
      {"https://sub.example.org/", false},
      {"ftp://example.org/", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    const fs::path file = root_ / "case" / std::to_string(&c - cases) / "Favicons";
    FaviconFile(file).addPage(c.stored, 16);
    EXPECT_EQ(FaviconCache::chromiumIconData({file}, "example.org").has_value(), c.found);
  }
}

TEST_F(FaviconCacheTest, BrokenFilesGiveNothingAndTheSearchGoesOnWithoutWriting) {
  fs::create_directories(profile("Default").parent_path());
  std::ofstream(profile("Default")) << "this is not a database";
  {
    FaviconFile big(profile("Profile 1"));
    big.add("https://example.org/", {std::string(200000, 'x')}, {16}); // overflow pages
    execOrFail(big.handle(), "BEGIN");
    for (int i = 0; i < 200; ++i)
      big.addPage("https://filler.test/" + std::to_string(i), 8);
    execOrFail(big.handle(), "COMMIT");
  }
  fs::resize_file(profile("Profile 1"), 3000); // truncated inside its first page
  {
    FaviconFile other(profile("Profile 2"));
    execOrFail(other.handle(), "DROP TABLE favicon_bitmaps"); // a schema we do not know
  }
  FaviconFile(profile("Profile 3")).add("https://example.org/", {"not an image"}, {16});
  FaviconFile(profile("Profile 4")).add("https://example.org/", {""}, {32}); // empty blob
  FaviconFile(profile("Profile 5")).addPage("https://example.org/", 24);

  const auto before = listing(root_);
  FaviconCache cache = makeCache();
  EXPECT_EQ(cache.databases().size(), 6u);
  for (int i : {0, 1, 2, 3, 4}) {
    const auto file = i == 0 ? profile("Default") : profile("Profile " + std::to_string(i));
    SCOPED_TRACE(file.string());
    auto bytes = FaviconCache::chromiumIconData({file}, "example.org");
    EXPECT_TRUE(!bytes || QImage::fromData(QByteArray::fromStdString(*bytes)).isNull());
  }
  const QImage image = cache.icon("example.org");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 24);      // from the one sound profile, the last one
  EXPECT_EQ(listing(root_), before); // no journal, no temporary file, nothing changed
}

TEST_F(FaviconCacheTest, ABrowserHoldingItsDatabaseLockedDoesNotBlockTheRead) {
  FaviconFile browser(profile("Default"));
  browser.addPage("https://example.org/", 32);
  // A running browser keeps its database locked for as long as it runs.
  execOrFail(browser.handle(), "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                               "INSERT INTO icon_mapping(page_url, icon_id) VALUES('x', 9);");
  FaviconCache cache = makeCache();
  EXPECT_EQ(cache.icon("example.org").width(), 32);
  execOrFail(browser.handle(), "COMMIT");
}

TEST_F(FaviconCacheTest, HitsAndMissesAreRememberedPerHost) {
  auto file = std::make_unique<FaviconFile>(profile("Default"));
  file->addPage("https://found.test/", 16);
  FaviconCache cache = makeCache();
  EXPECT_EQ(cache.icon("found.test").width(), 16);
  EXPECT_TRUE(cache.icon("later.test").isNull());

  // The site's icon reaches the database afterwards: the miss is kept, while a search without
  // the memo sees it.
  file->addPage("https://later.test/", 20);
  EXPECT_TRUE(cache.icon("WWW.later.test").isNull());
  EXPECT_EQ(cache.lookUpIcon("later.test").width(), 20);

  // The database goes away: the hit is kept.
  file.reset();
  fs::remove(profile("Default"));
  EXPECT_EQ(cache.icon("found.test").width(), 16);
  EXPECT_TRUE(cache.lookUpIcon("found.test").isNull());
}

} // namespace orv
