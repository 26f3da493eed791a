// FaviconCache.icon over 200 hosts with two profile databases, cold (a new cache for each
// round: every host searched in both files) and memoised (one warm cache); and building the app
// writing styles page with 60 tiles, laid out at 720 points.
#include "OffscreenQtBenchmarks.h"

#include "app/backend/KeychainManager.h"
#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/destination/FaviconCache.h"
#include "app/integrations/IntegrationManager.h"
#include "app/styles/views/AppStyleGuidesView.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <QBuffer>
#include <QImage>
#include <QLayout>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder is emptied and created on the first call only; later calls return the same path. The
// process id in the name keeps runs at the same time apart, and the removal clears what an earlier
// process with the same id may have left.
fs::path benchFolder() {
  static const fs::path folder = [] {
    auto p = fs::temp_directory_path() / ("orv-bench-styles-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
  }();
  return folder;
}

// Encodes a real PNG in memory, as the buffer writes straight into `bytes`. The copy to a string
// goes by length, so zero bytes inside the image are kept.
std::string smallPng() {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// A profile holding pages of hosts [first, last), each with a 16-point and a 32-point bitmap.
void writeProfile(const fs::path& file, int first, int last) {
  // SQLite creates a missing database file but not a missing folder.
  fs::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // The closing BEGIN opens one transaction for all the inserts below, ended by the COMMIT after
  // the loop. Without it each of the 300 inserts for 100 hosts would be a transaction of its own.
  sqlite3_exec(db,
               "CREATE TABLE icon_mapping(id INTEGER PRIMARY KEY, page_url LONGVARCHAR, icon_id "
               "INTEGER); CREATE INDEX icon_mapping_page_url_idx ON icon_mapping(page_url);"
               "CREATE TABLE favicon_bitmaps(id INTEGER PRIMARY KEY, icon_id INTEGER, width "
               "INTEGER, image_data BLOB); CREATE INDEX favicon_bitmaps_icon_id ON "
               "favicon_bitmaps(icon_id); BEGIN;",
               nullptr, nullptr, nullptr);
  const std::string png = smallPng();
  for (int i = first; i < last; ++i) {
    const std::string page = "https://host" + std::to_string(i) + ".example/home";
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO icon_mapping(page_url, icon_id) VALUES(?, ?)", -1, &s,
                       nullptr);
    sqlite3_bind_text(s, 1, page.c_str(), -1, SQLITE_TRANSIENT);
    // The host's number doubles as the icon id and joins the two tables: host 7 has one mapping
    // row with icon_id 7 and two bitmap rows with icon_id 7.
    sqlite3_bind_int(s, 2, i);
    sqlite3_step(s);
    sqlite3_finalize(s);
    // Both rows store the same 16 by 16 image; only the width column tells them apart. The
    // statement handle can be used again because it was finalized before each new prepare.
    for (int width : {16, 32}) {
      sqlite3_prepare_v2(db,
                         "INSERT INTO favicon_bitmaps(icon_id, width, image_data) VALUES(?, ?, ?)",
                         -1, &s, nullptr);
      sqlite3_bind_int(s, 1, i);
      sqlite3_bind_int(s, 2, width);
      sqlite3_bind_blob(s, 3, png.data(), int(png.size()), SQLITE_TRANSIENT);
      sqlite3_step(s);
      sqlite3_finalize(s);
    }
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The databases are written on the first call only. Both favicon benchmarks call this before their
// timed loop, so the writing is not measured. Hosts 0 to 99 are in the first profile and 100 to
// 199 in the second, so host150 is in "Profile 1" alone.
const std::vector<fs::path>& browserFolders() {
  static const std::vector<fs::path> folders = [] {
    const fs::path chrome = benchFolder() / "google-chrome";
    writeProfile(chrome / "Default" / "Favicons", 0, 100);
    writeProfile(chrome / "Profile 1" / "Favicons", 100, 200);
    return std::vector<fs::path>{chrome};
  }();
  return folders;
}

std::vector<std::string> hosts() {
  std::vector<std::string> out;
  for (int i = 0; i < 200; ++i)
    out.push_back("host" + std::to_string(i) + ".example");
  return out;
}

void BM_FaviconIconCold(benchmark::State& state) {
  const auto all = hosts();
  const auto& folders = browserFolders();
  for (auto _ : state) {
    // Built inside the loop so that no round finds answers from the one before; making and
    // destroying the cache is therefore part of the time.
    orv::FaviconCache cache(folders);
    for (const auto& host : all)
      benchmark::DoNotOptimize(cache.icon(host));
  }
  // Counts hosts, not rounds: 10 iterations report 2,000 items, which gives a rate per icon.
  state.SetItemsProcessed(state.iterations() * int64_t(all.size()));
}
BENCHMARK(BM_FaviconIconCold)->Unit(benchmark::kMillisecond);

void BM_FaviconIconMemoised(benchmark::State& state) {
  const auto all = hosts();
  orv::FaviconCache cache(browserFolders());
  // Asks for every host once before timing, so that the loop below measures only repeated
  // requests.
  for (const auto& host : all)
    cache.icon(host);
  for (auto _ : state)
    for (const auto& host : all)
      benchmark::DoNotOptimize(cache.icon(host));
  state.SetItemsProcessed(state.iterations() * int64_t(all.size()));
}
BENCHMARK(BM_FaviconIconMemoised)->Unit(benchmark::kMicrosecond);

// 49 destination tiles of the built-in tables and 11 applications the user added.
void BM_StylesPageWith60Tiles(benchmark::State& state) {
  orv::SettingsStore settings(benchFolder() / "settings.json");
  // The names must be in the settings before a page is built from them, or the added applications
  // would have no tiles.
  for (int i = 0; i < 11; ++i)
    orv::AppStyleGuide::setCustomAppName("org.example.App" + std::to_string(i),
                                         "Example App " + std::to_string(i), settings);
  orv::ManualClock clock;
  orv::ScriptedSecretStore secrets;
  orv::KeychainManager keychain(secrets, "com.orvindle.bench");
  // The environment holds plain pointers to the keychain, settings and clock. They are declared
  // before the manager and so are destroyed after it; keep that order.
  orv::IntegrationEnvironment environment;
  environment.keychain = &keychain;
  environment.defaults = &settings;
  environment.main = &clock;
  orv::IntegrationManager integrations(environment, [](const orv::IntegrationEnvironment&) {
    return std::vector<std::shared_ptr<orv::IntegrationPlugin>>{};
  });
  {
    // Reports the number of tiles really built, so a change in the built-in tables shows up beside
    // the time. The inner scope destroys this page before the timed loop starts.
    orv::AppStyleGuidesView probe({settings, integrations, clock, true, {}, [] { return true; }});
    state.counters["tiles"] = double(probe.tiles().size());
  }
  for (auto _ : state) {
    orv::AppStyleGuidesView page({settings, integrations, clock, true, {}, [] { return true; }});
    page.resize(720, 1400);
    // No event loop runs here, so the layout is applied by hand. The grab then draws the page into
    // an image, so painting is timed as well as building.
    page.layout()->activate();
    benchmark::DoNotOptimize(page.grab());
  }
}
BENCHMARK(BM_StylesPageWith60Tiles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  // The status is kept so that the folder can be removed after the benchmarks have finished and
  // their settings objects are gone.
  const int status = runOffscreenQtBenchmarks(argc, argv);
  fs::remove_all(benchFolder());
  return status;
}
