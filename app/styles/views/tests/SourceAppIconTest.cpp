// Source icons over a desktop made for the test: application icons by identifier (its desktop
// id or the table identifier it stands for) and by name, through an absolute path or the icon
// theme; site pictures first; the fallback symbol; the process-wide cache; the note variant.
#include "app/dictation/take/views/SourceAppIcon.h"
#include "app/dictation/destination/AssetImages.h"
#include "app/dictation/take/views/NoteSourceAppIcon.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "platform/workspace/DesktopEntries.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

#include <fstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Made on the first call and never deleted; later calls give the same one. The argument variables
// are static because the application goes on using them.
QApplication& sourceIconApp() {
  static int argc = 1;
  static char name[] = "source-icon-test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

// It returns nothing because ASSERT_TRUE may only be used in a void function. A failed save ends
// this helper, not the test that called it.
void writePng(const fs::path& file, QColor colour) {
  fs::create_directories(file.parent_path());
  QImage image(48, 48, QImage::Format_ARGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
}

// The id serves both as the file name and as the command: "google-chrome" gives
// google-chrome.desktop. The icon may be an absolute path or a name for the icon theme. The
// unnamed stream closes at the end of its statement, so the entry is complete on disk when it is
// read.
void writeEntry(const fs::path& folder, const std::string& id, const std::string& name,
                const std::string& icon) {
  fs::create_directories(folder);
  std::ofstream(folder / (id + ".desktop")) << "[Desktop Entry]\nType=Application\nName=" << name
                                            << "\nExec=" << id << "\nIcon=" << icon << "\n";
}

// A desktop with three applications: one whose icon is a file, one named by the icon theme,
// and Chrome under its desktop id.
class SourceIconDesktop {
public:
  // Order matters: the application comes first, then the files, and only then are the theme and
  // the desktop entries pointed at the finished folder.
  SourceIconDesktop() {
    sourceIconApp();
    root_ = test::tempFolder("source-icons");
    const fs::path apps = root_ / "applications";
    writePng(root_ / "writer.png", Qt::blue);
    writeEntry(apps, "org.example.Writer", "Writer", (root_ / "writer.png").string());
    writePng(root_ / "icons/hicolor/48x48/apps/orv-test-sketch.png", Qt::green);
    // The theme index has to list 48x48/apps, or Qt would not look there for orv-test-sketch.png.
    // The size matches the 48 x 48 picture.
    std::ofstream(root_ / "icons/hicolor/index.theme")
        << "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\n"
           "Type=Fixed\n";
    writeEntry(apps, "org.example.Sketch", "Sketch Pad", "orv-test-sketch");
    writeEntry(apps, "google-chrome", "Google Chrome", (root_ / "writer.png").string());
    QIcon::setThemeSearchPaths({QString::fromStdString((root_ / "icons").string())});
    QIcon::setThemeName("hicolor");
    SourceAppIcon::setDesktopEntries(
        std::make_shared<const DesktopEntries>(std::vector<fs::path>{apps}));
  }
  // The entries are shared by the whole process, so they are taken away again before another test
  // runs. The theme settings stay, but each new desktop sets its own.
  ~SourceIconDesktop() { SourceAppIcon::setDesktopEntries(nullptr); }

private:
  fs::path root_;
};

// The drawn picture of an icon in a 32 x 32 square: how many pixels are not transparent.
int paintedPixels(const SourceAppIcon& icon) {
  QImage canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so without this fill the count would mean nothing.
  canvas.fill(Qt::transparent);
  QPainter p(&canvas);
  icon.paint(p, QRectF(0, 0, 32, 32), false);
  p.end();
  int count = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      count += qAlpha(canvas.pixel(x, y)) > 0;
  return count;
}

} // namespace

TEST(SourceAppIcon, ApplicationsAreFoundByIdentifierOrNameAndCachedOnlyWhenFound) {
  SourceIconDesktop desktop;
  using Opt = std::optional<std::string>;
  // The identifier is tried first and the name second: "com.example.Missing" with "Sketch Pad" is
  // still found. A name with a slash or a colon finds nothing.
  struct Row {
    const char* what;
    Opt bundleId, appName;
    bool found;
  } rows[] = {
      {"desktop id", "org.example.Writer", std::nullopt, true},
      {"table identifier", "com.google.Chrome", std::nullopt, true},
      {"unknown id, then the name", "com.example.Missing", "Sketch Pad", true},
      {"name alone, through the theme", std::nullopt, "Sketch Pad", true},
      {"unknown everything", "com.example.Missing", "Nothing Here", false},
      {"a name with a slash is never searched", std::nullopt, "Sketch/Pad", false},
      {"a name with a colon is never searched", std::nullopt, "Sketch:Pad", false},
      {"nothing at all", std::nullopt, std::nullopt, false},
      {"empty texts", "", "", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(!SourceAppIcon::lookUpIcon(r.bundleId, r.appName).isNull(), r.found);
    // Only hits are kept. A failed search leaves no entry, so the same application can still be
    // found by a later call.
    EXPECT_EQ(SourceAppIcon::isCached(r.bundleId, r.appName), r.found);
  }
  // The same identifier under two names: two entries.
  EXPECT_FALSE(SourceAppIcon::isCached("org.example.Writer", "Writer"));
  SourceAppIcon::lookUpIcon("org.example.Writer", "Writer");
  EXPECT_TRUE(SourceAppIcon::isCached("org.example.Writer", "Writer"));
  // Blue is the colour of writer.png, so this shows that the right file was loaded and not just
  // some icon.
  EXPECT_EQ(SourceAppIcon::lookUpIcon("org.example.Writer", std::nullopt).pixelColor(10, 10),
            QColor(Qt::blue));
}

TEST(SourceAppIcon, TheCacheAnswersWithoutTheDesktopOnceFilled) {
  SourceIconDesktop desktop;
  // Sketch Pad is used because its icon comes through the theme. Writer's icon is a file path,
  // which would still load after the theme is gone and prove nothing about the cache.
  const QImage first = SourceAppIcon::lookUpIcon(std::nullopt, "Sketch Pad");
  ASSERT_FALSE(first.isNull());
  // The theme loses the icon: the cached one is still given.
  QIcon::setThemeSearchPaths({});
  EXPECT_EQ(SourceAppIcon::lookUpIcon(std::nullopt, "Sketch Pad"), first);
}

TEST(SourceAppIcon, ASiteIconWinsOverTheApplicationAndTheSymbolIsTheLastResort) {
  SourceIconDesktop desktop;
  SourceAppIcon chromeTab{"com.google.Chrome",   "Google Chrome", 32, "app",
                          "WWW.mail.google.com", std::nullopt};
  EXPECT_EQ(chromeTab.image(), AssetImages::image("ServiceIconGmail"));
  EXPECT_EQ(chromeTab.lookupKey(), "com.google.Chrome|Google Chrome|WWW.mail.google.com");
  // The host is not part of the application cache's key.
  EXPECT_TRUE(SourceAppIcon::isCached("com.google.Chrome", "Google Chrome") == false);
  // An unknown host gives no site picture, so image() goes on to the application, and that search
  // fills the cache.
  chromeTab.host = "unknown-site.test";
  EXPECT_FALSE(chromeTab.image().isNull());
  EXPECT_TRUE(SourceAppIcon::isCached("com.google.Chrome", "Google Chrome"));

  SourceAppIcon nothing{std::nullopt, std::nullopt, 32, "globe", std::nullopt, std::nullopt};
  // image() stays null when nothing is found; the symbol appears only when paint() draws it. The
  // lookup key keeps both separators even with all three parts missing.
  EXPECT_TRUE(nothing.image().isNull());
  EXPECT_GT(paintedPixels(nothing), 0); // the symbol
  EXPECT_EQ(nothing.lookupKey(), "||");
}

TEST(NoteSourceAppIcon, TheSymbolFollowsTheNotesSource) {
  using Opt = std::optional<std::string>;
  // A recognised source wins over unknownSymbol: Terminal gives "terminal" although "mic" is
  // passed. For other sources unknownSymbol is used when given; without it a named application
  // gets "app" and a note with no source gets "questionmark.circle".
  struct Row {
    Opt sourceApp, sourceBundleId, unknownSymbol;
    std::string symbol;
  } rows[] = {
      {std::nullopt, std::nullopt, "mic", "mic"},
      {"Some App", "com.example.some", "mic", "mic"}, // not a recognised kind
      {"Terminal", "com.apple.Terminal", "mic", "terminal"},
      {"Safari", "com.apple.Safari", "mic", "globe"},
      {std::nullopt, std::nullopt, std::nullopt, "questionmark.circle"},
      {"Some App", std::nullopt, std::nullopt, "app"},
      {"", "", "mic", "mic"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.symbol);
    Note note;
    note.sourceApp = r.sourceApp;
    note.sourceBundleId = r.sourceBundleId;
    const SourceAppIcon icon = NoteSourceAppIcon{note, 40, r.unknownSymbol}.icon();
    EXPECT_EQ(icon.fallbackSymbol, r.symbol);
    EXPECT_EQ(icon.fallbackSize, 14.0);
    EXPECT_EQ(icon.size, 40);
    // A note's icon carries no host, so no site picture can take the place of the application's
    // icon, even for a browser.
    EXPECT_EQ(icon.host, std::nullopt);
    // The identifier is passed on unchanged: in the last row it stays an empty text and does not
    // become an empty optional.
    EXPECT_EQ(icon.bundleId, r.sourceBundleId);
  }
}

} // namespace orv
