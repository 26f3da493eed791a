// The app writing styles page offscreen: its tiles and sections, the grid's frames, the panel
// and its accounts, the tone control and the example's sweep; pictures of the page and of an
// open panel are written to the test pictures' folder.
#include "app/styles/views/AppStyleGuidesView.h"
#include "app/backend/KeychainManager.h"
#include "app/dictation/destination/WebHosts.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/integrations/IntegrationManager.h"
#include "app/styles/views/AppTileButton.h"
#include "app/styles/views/AppTileDetailPanel.h"
#include "app/styles/views/AppTileFadeEffect.h"
#include "app/styles/views/AppTileGridLayout.h"
#include "app/styles/views/AppTileTransition.h"
#include "app/styles/views/AppToneControl.h"
#include "app/styles/views/SettingsStylePages.h"
#include "app/styles/views/ShimmerExample.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace orv {
namespace {

// Qt allows one application object per process, so the tests share this one. QApplication keeps
// referring to argc and argv, which is why they are static too. It is never deleted.
QApplication& stylesPageApp() {
  static int argc = 1;
  static char name[] = "styles-page-test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

// An integration whose sign-in finishes when the test says.
class ScriptedPlugin : public IntegrationPlugin {
public:
  ScriptedPlugin(std::string id, std::string name,
                 IntegrationConnectionState state = IntegrationConnectionState::disconnected)
      : id_(std::move(id)), name_(std::move(name)), state_(state) {}
  std::string id() const override { return id_; }
  std::string displayName() const override { return name_; }
  std::string iconName() const override { return "calendar"; }
  IntegrationCategory category() const override { return {}; }
  IntegrationConnectionState connectionState() const override { return state_; }
  std::string description() const override { return ""; }
  IntegrationConnectMode connectMode() const override { return {}; }
  std::vector<std::string> benefits() const override { return {}; }
  std::vector<OutputType> supportedOutputTypes() const override { return {}; }
  // Completes before it returns. The state changes first, so a callback that reads
  // connectionState() sees the new value; disconnect() works the same way.
  void connect(Completion done) override {
    state_ = IntegrationConnectionState::connected;
    ++connects;
    done(Outcome<std::monostate>::success(std::monostate{}));
  }
  void disconnect(Completion done) override {
    state_ = IntegrationConnectionState::disconnected;
    ++disconnects;
    done(Outcome<std::monostate>::success(std::monostate{}));
  }
  int connects = 0, disconnects = 0;

private:
  std::string id_, name_;
  IntegrationConnectionState state_;
};

// processEvents() does not carry out deleteLater() when called outside an event loop, so those
// events are sent by hand. Handling one event can post another, hence several rounds.
void settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The folder is created here because QImage::save() fails when it does not exist.
std::filesystem::path shotFolder() {
  auto folder = orv::testing::pictureFolder("styles-page");
  std::filesystem::create_directories(folder);
  return folder;
}

} // namespace

class StylesPageTest : public ::testing::Test {
protected:
  // The application must exist before a test makes a widget. One Outlook account is connected and
  // the other still connecting, so tests can tell "some account signed in" from "all signed in";
  // the other three start disconnected.
  void SetUp() override {
    stylesPageApp();
    settings_ = test::freshSettings();
    outlookMail_ = std::make_shared<ScriptedPlugin>("outlook_email", "Outlook Mail",
                                                    IntegrationConnectionState::connected);
    outlookCalendar_ = std::make_shared<ScriptedPlugin>("microsoft_calendar", "Outlook Calendar",
                                                        IntegrationConnectionState::connecting);
    gmail_ = std::make_shared<ScriptedPlugin>("gmail", "Gmail");
    appleCalendar_ = std::make_shared<ScriptedPlugin>("apple_calendar", "Calendar");
    notes_ = std::make_shared<ScriptedPlugin>("field_notes", "Field Notes");
    integrations_ = managerOf({outlookMail_, outlookCalendar_, gmail_, appleCalendar_, notes_});
  }

  // A manager of these plugins over the test's settings and secrets.
  std::unique_ptr<IntegrationManager>
  managerOf(std::vector<std::shared_ptr<IntegrationPlugin>> plugins) {
    IntegrationEnvironment environment;
    environment.keychain = &keychain_;
    environment.defaults = settings_.get();
    // The manual clock also serves as the main executor.
    environment.main = &clock_;
    // The factory ignores the environment it is given and hands back these same plugins, so a test
    // can read their counters afterwards.
    return std::make_unique<IntegrationManager>(
        environment, [plugins](const IntegrationEnvironment&) { return plugins; });
  }

  // Keys missing from `examples` count as zero. The `false` leaves motion on, which the sliding
  // test depends on; the reduce motion test builds its own page. The page is sized and shown
  // before settling so that its layout has real geometry.
  std::unique_ptr<AppStyleGuidesView> makePage(std::map<std::string, int> examples = {},
                                               bool personalStyle = true) {
    auto page = std::make_unique<AppStyleGuidesView>(
        AppStyleGuidesView::Environment{*settings_, *integrations_, clock_, false,
                                        [examples](const std::string& key) {
                                          auto it = examples.find(key);
                                          return it == examples.end() ? 0 : it->second;
                                        },
                                        [personalStyle] { return personalStyle; }});
    page->resize(720, 900);
    page->show();
    settle();
    return page;
  }

  // The pointer leads into the given vector, so callers keep that vector in a local while they use
  // it. Null when no tile has the id.
  static const AppTile* findTile(const std::vector<AppTile>& tiles, const std::string& id) {
    for (const auto& t : tiles)
      if (t.id == id)
        return &t;
    return nullptr;
  }

  // Looked up again after each press instead of being kept, since a press can make the page draw
  // its tiles anew. Null when there is none.
  AppTileButton* button(const AppStyleGuidesView& page, const std::string& id) {
    for (auto* b : page.tileButtons())
      if (b->tile().id == id)
        return b;
    return nullptr;
  }

  // Order matters here. keychain_ is built over secrets_, and the manager is given pointers to the
  // keychain, settings and clock. Being last, integrations_ is destroyed first, while all of these
  // still exist.
  ManualClock clock_;
  std::unique_ptr<SettingsStore> settings_;
  ScriptedSecretStore secrets_;
  KeychainManager keychain_{secrets_, "com.orvindle.styles-test"};
  std::shared_ptr<ScriptedPlugin> outlookMail_, outlookCalendar_, gmail_, appleCalendar_, notes_;
  std::unique_ptr<IntegrationManager> integrations_;
};

// Raw values run from 0 to 8 without gaps, in the order of allCases(). The loop goes past both
// ends to show that other numbers give no group instead of the nearest one.
TEST(AppTileGroup, RawValuesSummariesAndOrder) {
  for (int raw = -2; raw <= 10; ++raw) {
    auto group = AppTileGroups::fromRawValue(raw);
    EXPECT_EQ(group.has_value(), raw >= 0 && raw <= 8) << raw;
    if (group)
      EXPECT_EQ(AppTileGroups::rawValue(*group), raw);
  }
  ASSERT_EQ(AppTileGroups::allCases().size(), 9u);
  for (size_t i = 0; i < 9; ++i)
    EXPECT_EQ(AppTileGroups::rawValue(AppTileGroups::allCases()[i]), int(i));
  using G = AppTileGroup;
  // Several summaries can share a group, as with the two for code. Matching is exact: "email
  // prose" in lower case is not recognised and falls to custom.
  const std::pair<const char*, G> summaries[] = {
      {"Email prose", G::email},  {"Short message", G::messaging}, {"Task prompt", G::ai},
      {"Cleanup only", G::docs},  {"Issue or comment", G::code},   {"Coding prompt", G::code},
      {"Public post", G::social}, {"Calendar entry", G::planning}, {"Task line", G::planning},
      {"Custom", G::custom},      {"email prose", G::custom},      {"", G::custom}};
  for (const auto& [summary, group] : summaries)
    EXPECT_EQ(AppTileGroups::fromSummary(summary), group) << summary;
}

// At 400 the grid takes four columns: (400 - 3 * 4) / 4 = 97 each. A width too small for two gets
// one column of the full width. Infinity and NaN both give eight columns of 92.5, which with seven
// gaps of 4 make 768.
TEST(AppTileGridLayout, TilesFillEqualColumnsAtEachWidth) {
  AppTileGridLayout grid;
  auto tall = [](int, double) { return 95.0; };
  struct Width {
    double proposed;
    int columns;
    double tileWidth;
  } widths[] = {{400, 4, 97}, {50, 1, 50}, {INFINITY, 8, 92.5}, {NAN, 8, 92.5}};
  for (const auto& w : widths)
    for (int n = 1; n <= 9; ++n) {
      SCOPED_TRACE(std::to_string(w.proposed) + " x " + std::to_string(n));
      const auto f = grid.frames(n, w.proposed, tall);
      // Division rounded up: 9 tiles in 4 columns make (9 + 3) / 4 = 3 rows, so the height is 3 *
      // 95 + 2 * 4 = 293.
      const int rows = (n + w.columns - 1) / w.columns;
      EXPECT_DOUBLE_EQ(f.height, rows * 95 + (rows - 1) * 4);
      // Tiles fill row by row. With four columns, tile 5 is the second in the second row, at x =
      // 97 + 4 = 101 and y = 95 + 4 = 99.
      for (int i = 0; i < n; ++i) {
        EXPECT_DOUBLE_EQ(f.frames[i].x(), (i % w.columns) * (w.tileWidth + 4));
        EXPECT_DOUBLE_EQ(f.frames[i].y(), (i / w.columns) * 99);
        EXPECT_DOUBLE_EQ(f.frames[i].width(), w.tileWidth);
        EXPECT_DOUBLE_EQ(f.frames[i].height(), 95);
      }
    }
  // No rows must not leave a negative gap in the height.
  EXPECT_EQ(grid.frames(0, 400, tall).height, 0);
  // A row is as tall as its tallest tile, for every tile in it.
  const auto mixed = grid.frames(5, 400, [](int i, double) { return i == 2 ? 120.0 : 80.0; });
  // Tile 2 makes the first row 120 high, so tile 0 stretches to that and tile 4 starts the next
  // row at 120 + 4.
  EXPECT_DOUBLE_EQ(mixed.frames[0].height(), 120);
  EXPECT_DOUBLE_EQ(mixed.frames[4].y(), 124);
}

// With a selection the last two children are the panel and then the notch; the ones before are
// tiles. The notch starts 4 below the selected row and the panel 12.5 below it, so for a first row
// ending at 95 they start at 99 and 107.5, and the notch's lower edge at 108 reaches half a point
// into the panel.
TEST(AppTileGridLayout, ThePanelAndNotchFollowTheSelectedRow) {
  AppTileGridLayout grid;
  // Gives the child at index T, the panel, a height of 100 and the tiles 95, so a mix-up of the
  // two shows in the totals.
  auto heights = [](int T) { return [T](int i, double) { return i == T ? 100.0 : 95.0; }; };
  struct Case {
    int tiles, selected;
    QRectF notch, panel;
    double height;
  } cases[] = {
      // Selected in the last row: the panel ends the layout.
      {6, 5, {140.5, 198, 18, 9}, {0, 206.5, 400, 100}, 306.5},
      // Selected in the first row: the next row starts `spacing` below the panel.
      {6, 1, {140.5, 99, 18, 9}, {0, 107.5, 400, 100}, 306.5},
      {1, 0, {39.5, 99, 18, 9}, {0, 107.5, 400, 100}, 207.5},
      {9, 8, {39.5, 297, 18, 9}, {0, 305.5, 400, 100}, 405.5},
      {4, 3, {342.5, 99, 18, 9}, {0, 107.5, 400, 100}, 207.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tiles) + " tiles, selected " + std::to_string(c.selected));
    grid.selectedIndex = c.selected;
    // Two more than the tiles, for the panel and the notch.
    const auto f = grid.frames(c.tiles + 2, 400, heights(c.tiles));
    EXPECT_EQ(f.frames[size_t(c.tiles + 1)], c.notch);
    EXPECT_EQ(f.frames[size_t(c.tiles)], c.panel);
    EXPECT_DOUBLE_EQ(f.height, c.height);
    // The notch is 18 wide and centred under its tile: tile 1 has its centre at 101 + 48.5 =
    // 149.5, so the notch starts at 140.5.
    EXPECT_DOUBLE_EQ(f.frames[size_t(c.selected)].center().x() - 9, c.notch.x());
  }
  // The second row after a panel under the first.
  grid.selectedIndex = 1;
  // The panel ends at 107.5 + 100 = 207.5 and the usual gap of 4 follows.
  EXPECT_DOUBLE_EQ(grid.frames(8, 400, heights(6)).frames[4].y(), 211.5);
  // A selection outside every row leaves the panel and notch unplaced.
  grid.selectedIndex = 7;
  // Five children are three tiles, a panel and a notch, so index 7 matches no row. The two extra
  // frames stay null instead of landing at a made-up place.
  const auto outside = grid.frames(5, 400, heights(3));
  EXPECT_TRUE(outside.frames[3].isNull());
  EXPECT_TRUE(outside.frames[4].isNull());
  // Two children with a selection are both tiles.
  grid.selectedIndex = 0;
  // A tile, a panel and a notch need at least three children. Here both share one row of 97-wide
  // tiles, and the odd height for index 99 is never asked for.
  const auto two = grid.frames(2, 400, heights(99));
  EXPECT_DOUBLE_EQ(two.frames[1].width(), 97);
  EXPECT_DOUBLE_EQ(two.height, 95);
}

// The examples are counted under the app's id and the site's host separately, to show that the
// tile adds up both.
TEST_F(StylesPageTest, TilesFoldSitesIntoTheirAppsAndAddAccountTiles) {
  auto page = makePage({{"com.tinyspeck.slackmacgap", 2}, {WebHosts::slack, 1}});
  const auto tiles = page->tiles();
  // A site that belongs to an app has no tile of its own; it is reached through the app's
  // linkedIds.
  for (const auto& [host, app] : AppStyleGuidesView::siteApps())
    EXPECT_EQ(findTile(tiles, host), nullptr) << host;

  const AppTile* slack = findTile(tiles, "com.tinyspeck.slackmacgap");
  ASSERT_NE(slack, nullptr);
  EXPECT_EQ(slack->linkedIds, std::vector<std::string>{WebHosts::slack});
  EXPECT_EQ(slack->group, AppTileGroup::messaging);
  EXPECT_EQ(page->placeLine(*slack),
            std::string("Desktop app, and ") + WebHosts::slack + " in a browser");
  // Two from the app and one from its linked site.
  EXPECT_EQ(page->exampleLine(*slack), "3 style examples");

  const AppTile* gmail = findTile(tiles, WebHosts::gmail);
  ASSERT_NE(gmail, nullptr);
  EXPECT_EQ(gmail->accountIds, std::vector<std::string>{"gmail"});
  EXPECT_EQ(page->placeLine(*gmail), std::string(WebHosts::gmail) + " in a browser");
  // No examples means no line at all, not a line saying zero.
  EXPECT_EQ(page->exampleLine(*gmail), std::nullopt);
  EXPECT_EQ(gmail->asset, "AppTileGmail");

  const AppTile* outlook = findTile(tiles, "com.microsoft.Outlook");
  ASSERT_NE(outlook, nullptr);
  // Mail comes before calendar, and the panel lists the accounts in that order too.
  EXPECT_EQ(outlook->accountIds, (std::vector<std::string>{"outlook_email", "microsoft_calendar"}));
  // One connected account is enough: the calendar is still connecting. Gmail's only account is
  // disconnected.
  EXPECT_TRUE(page->isConnected(*outlook));
  EXPECT_FALSE(page->isConnected(*gmail));
  EXPECT_EQ(page->placeLine(*findTile(tiles, "com.apple.Terminal")), "Desktop app");

  // This desktop's applications under their own names; those of another platform not at all.
  const AppTile* mail = findTile(tiles, "com.apple.mail");
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->name, "Evolution");
  EXPECT_EQ(mail->asset, "AppTileEvolution");
  for (const char* foreign : {"com.apple.MobileSMS", "com.googlecode.iterm2"})
    EXPECT_EQ(findTile(tiles, foreign), nullptr) << foreign;
  for (const auto& tile : tiles)
    for (const char* name : {"Apple Mail", "Messages", "iTerm2"})
      EXPECT_NE(tile.name, name);

  // The ChatGPT site's tile name loses " web" only through its app; sites named "... web" that
  // stay on their own lose it too.
  const AppTile* telegram = findTile(tiles, WebHosts::telegramWeb);
  ASSERT_NE(telegram, nullptr);
  EXPECT_EQ(telegram->name, "Telegram");

  // An integration that no app tile claims gets a tile whose id is "account:" and the plugin's id.
  // This one is sorted with the calendars because of what it is.
  const AppTile* calendar = findTile(tiles, "account:apple_calendar");
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->name, "Calendar");
  EXPECT_EQ(calendar->group, AppTileGroup::planning);
  EXPECT_EQ(calendar->asset, "AppTileDesktopCalendar");
  EXPECT_EQ(page->placeLine(*calendar), "Account");
  EXPECT_EQ(page->exampleLine(*calendar), std::nullopt);
  // An integration without a group or picture of its own falls into the accounts group and has no
  // asset.
  const AppTile* notes = findTile(tiles, "account:field_notes");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->group, AppTileGroup::accounts);
  EXPECT_EQ(notes->asset, std::nullopt);
  // These already belong to the Gmail and Outlook tiles and must not show up twice.
  for (const char* taken : {"account:gmail", "account:outlook_email", "account:microsoft_calendar"})
    EXPECT_EQ(findTile(tiles, taken), nullptr) << taken;
  EXPECT_EQ(tiles.back().id, "account:field_notes");
}

// The custom names are stored before the page is made, so that it finds them. Both end in a form
// of "web", which only the lower-case " web" suffix should lose: "Ledger web" becomes "Ledger" but
// "Board Web" stays.
TEST_F(StylesPageTest, SectionsFollowTheGroupsAndEmptyOnesAreLeftOut) {
  AppStyleGuide::setCustomAppName("org.example.Ledger", "Ledger web", *settings_);
  AppStyleGuide::setCustomAppName("org.example.Board", "Board Web", *settings_);
  auto page = makePage({{"org.example.Ledger", 1}});
  // Titles come in the order of the groups, with added apps after the built-in ones and accounts
  // last.
  EXPECT_EQ(
      page->sectionTitles(),
      (std::vector<std::string>{"EMAIL", "MESSAGING", "AI", "DOCS AND NOTES", "CODE", "SOCIAL",
                                "CALENDARS AND TASKS", "APPS YOU ADDED", "ACCOUNTS"}));
  const auto tiles = page->tiles();
  const AppTile* ledger = findTile(tiles, "org.example.Ledger");
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->name, "Ledger");
  EXPECT_EQ(findTile(tiles, "org.example.Board")->name, "Board Web");
  EXPECT_EQ(ledger->group, AppTileGroup::custom);
  EXPECT_EQ(page->placeLine(*ledger), "Desktop app you added");
  EXPECT_EQ(page->exampleLine(*ledger), "1 style example");

  // Without integrations the accounts section is gone.
  auto none = managerOf({});
  // Built directly because makePage() uses the full set of integrations. It also has no example
  // counter and personal style off, and then the example line is left out.
  AppStyleGuidesView bare({*settings_, *none, clock_, true, {}, [] { return false; }});
  const auto titles = bare.sectionTitles();
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "ACCOUNTS"), 0);
  EXPECT_EQ(bare.exampleLine(*findTile(bare.tiles(), "org.example.Ledger")), std::nullopt);
}

// Selection is held by the page, one id at a time. Each press is followed by settle() so that the
// panel and buttons are read after the page has caught up.
TEST_F(StylesPageTest, PressingTilesOpensAndClosesOnePanel) {
  auto page = makePage();
  EXPECT_EQ(page->panel(), nullptr);
  button(*page, "com.microsoft.Outlook")->click();
  settle();
  EXPECT_EQ(page->selectedId(), "com.microsoft.Outlook");
  ASSERT_NE(page->panel(), nullptr);
  EXPECT_TRUE(button(*page, "com.microsoft.Outlook")->isSelected());
  EXPECT_EQ(button(*page, "com.microsoft.Outlook")->accessibleName(), "Outlook, signed in");

  // Another section's tile: the first panel closes, the second opens.
  button(*page, WebHosts::gmail)->click();
  settle();
  EXPECT_EQ(page->selectedId(), WebHosts::gmail);
  // Counts the panels that still exist as children, so the first one must really have been
  // deleted. That takes the deferred deletes sent by settle().
  EXPECT_EQ(page->findChildren<AppTileDetailPanel*>().size(), 1u);
  // A second press on the open tile closes it.
  button(*page, WebHosts::gmail)->click();
  settle();
  EXPECT_EQ(page->selectedId(), std::nullopt);
  EXPECT_EQ(page->panel(), nullptr);
  // The close button.
  page->press("com.apple.mail");
  settle();
  ASSERT_NE(page->panel(), nullptr);
  // The close button must lead to the same state as a second press: nothing selected.
  static_cast<QAbstractButton*>(page->panel()->closeButton())->click();
  settle();
  EXPECT_EQ(page->selectedId(), std::nullopt);
}

TEST_F(StylesPageTest, ThePanelShowsAccountsAndSignsInAndOut) {
  auto page = makePage();
  page->press("com.microsoft.Outlook");
  settle();
  AppTileDetailPanel* panel = page->panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->toneControl(), nullptr);
  // The divider separates the tone control from the accounts, so it is there only when the panel
  // has both.
  EXPECT_NE(panel->divider(), nullptr);
  EXPECT_EQ(panel->closeButton()->accessibleName(), "Close Outlook");
  auto* mail = panel->findChild<QWidget*>("account:outlook_email");
  auto* calendar = panel->findChild<QWidget*>("account:microsoft_calendar");
  ASSERT_NE(mail, nullptr);
  ASSERT_NE(calendar, nullptr);
  EXPECT_LT(mail->y(), calendar->y());
  EXPECT_EQ(mail->findChild<QLabel*>("status")->text(), "Signed in");
  // An account that is still connecting counts as not signed in; the progress bar is what tells it
  // apart from a disconnected one.
  EXPECT_EQ(calendar->findChild<QLabel*>("status")->text(), "Not signed in");
  EXPECT_NE(calendar->findChild<QProgressBar*>("progress"), nullptr);

  // Signing out goes to the manager after the click returns; the page then draws again.
  QPushButton* signOut = nullptr;
  // The button is found by its text and has to be there, or the click below would go through a
  // null pointer.
  for (auto* b : mail->findChildren<QPushButton*>())
    if (b->text() == "Sign out")
      signOut = b;
  ASSERT_NE(signOut, nullptr);
  signOut->click();
  // Still zero right after the click, which shows that the request is deferred and not made inside
  // the button's own handler.
  EXPECT_EQ(outlookMail_->disconnects, 0);
  settle();
  EXPECT_EQ(outlookMail_->disconnects, 1);
  ASSERT_NE(page->panel(), nullptr);
  // The panel may have been replaced while settling, so the old `panel`, `mail` and `signOut`
  // pointers are not used from here on and the row is looked up afresh.
  auto* again = page->panel()->findChild<QWidget*>("account:outlook_email");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->findChild<QLabel*>("status")->text(), "Not signed in");
  again->findChild<QPushButton*>("signIn")->click();
  settle();
  EXPECT_EQ(outlookMail_->connects, 1);

  // An account tile: no tone control and no divider; a custom app: the no-account line.
  page->press("account:apple_calendar");
  settle();
  // An account tile has no destination to write for, so only the account row is left.
  EXPECT_EQ(page->panel()->toneControl(), nullptr);
  EXPECT_EQ(page->panel()->divider(), nullptr);
  EXPECT_NE(page->panel()->findChild<QWidget*>("account:apple_calendar"), nullptr);
  page->press("md.obsidian");
  settle();
  // The opposite case: a tone but no account, so again nothing to divide.
  EXPECT_NE(page->panel()->toneControl(), nullptr);
  EXPECT_EQ(page->panel()->divider(), nullptr);
  EXPECT_NE(page->panel()->findChild<QLabel*>("noAccount"), nullptr);
}

TEST_F(StylesPageTest, TheToneControlWritesTheDestinationAndItsLinkedSites) {
  AppStyleGuide::setTone(AppStyleGuide::Tone::balanced, "unrelated.example", *settings_);
  // Stored straight into the settings to get a number outside the five tones, 0 to 4, past the
  // setter.
  settings_->set(AppStyleGuide::toneKey,
                 SettingsStore::Dictionary{nlohmann::json{{"com.tinyspeck.slackmacgap", 7}}});
  auto page = makePage();
  page->press("com.tinyspeck.slackmacgap");
  settle();
  AppToneControl* tone = page->panel()->toneControl();
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(tone->toneLabelView()->text(), "Balanced"); // 7 reads as balanced
  EXPECT_EQ(tone->slider()->value(), 2);
  EXPECT_EQ(tone->captionView()->text(), "How dictation is written for Slack");
  EXPECT_EQ(tone->slider()->accessibleName(), "Tone for Slack");

  // 2.4 rounds to 2, which is already shown. That the 7 is still in the settings proves that
  // nothing was written, as even a rewrite of the same tone would have replaced it.
  tone->writeTone(2.4); // the tone shown: nothing stored, no sweep
  EXPECT_EQ(tone->shimmerRun(), 0);
  EXPECT_EQ(settings_->dictionary(AppStyleGuide::toneKey)->entries.at("com.tinyspeck.slackmacgap"),
            7);
  // These round to -1, 5 and 9. They are ignored and not pulled to the nearest end, so neither the
  // tone nor the sweep count moves.
  for (double outside : {-0.6, 4.5, 9.0})
    tone->writeTone(outside);
  EXPECT_EQ(tone->shimmerRun(), 0);

  // Moving the slider goes the whole way: label, accessible text, stored tone, example text and
  // one more sweep.
  tone->slider()->setValue(3);
  EXPECT_EQ(tone->tone(), AppStyleGuide::Tone::tight);
  EXPECT_EQ(tone->toneLabelView()->text(), "Tight");
  EXPECT_EQ(tone->slider()->accessibleDescription(), "Tight");
  EXPECT_EQ(tone->shimmerRun(), 1);
  EXPECT_EQ(AppStyleGuide::tone("com.tinyspeck.slackmacgap", *settings_),
            AppStyleGuide::Tone::tight);
  // The linked site gets the same tone, so the app and its site in a browser do not drift apart.
  EXPECT_EQ(AppStyleGuide::tone(WebHosts::slack, *settings_), AppStyleGuide::Tone::tight);
  EXPECT_EQ(tone->example()->text().toStdString(),
            AppStyleGuide::exampleText(*page->panel()->content().tile.destination,
                                       AppStyleGuide::Tone::tight));
  tone->writeTone(3.5); // rounds to 4
  EXPECT_EQ(tone->toneLabelView()->text(), "Short and direct");
  EXPECT_EQ(tone->shimmerRun(), 2);

  // Another destination while shown: its own tone, nothing stored, no sweep.
  auto discord = AppStyleGuide::destination(WebHosts::discord, *settings_);
  ASSERT_TRUE(discord);
  // Discord has no stored tone and reads as balanced. Showing it must not store that default, and
  // the sweep count stays at the 2 reached above.
  tone->setDestination(*discord);
  EXPECT_EQ(tone->tone(), AppStyleGuide::Tone::balanced);
  EXPECT_EQ(tone->shimmerRun(), 2);
  EXPECT_EQ(AppStyleGuide::tone(WebHosts::discord, *settings_), AppStyleGuide::Tone::balanced);
  EXPECT_FALSE(settings_->dictionary(AppStyleGuide::toneKey)->entries.contains(WebHosts::discord));
}

// The sweep runs from -1 to 2 in 0.85 s and is held at either end outside that time. Halfway, at
// 0.425 s, it is at 0.5, the middle of the text.
TEST(ShimmerExample, TheSweepIsAFunctionOfTheClock) {
  stylesPageApp();
  struct Case {
    double t, sweep;
  } cases[] = {{-1, -1}, {0, -1}, {0.425, 0.5}, {0.85, 2}, {3, 2}};
  for (const auto& c : cases)
    EXPECT_NEAR(ShimmerExample::sweepAt(c.t), c.sweep, 1e-9) << c.t;
  EXPECT_LT(ShimmerExample::sweepAt(0.2), 0.5);
  EXPECT_GT(ShimmerExample::sweepAt(0.6), 0.5);

  ManualClock clock;
  ShimmerExample example(clock, "Thanks, see you at ten.", 0, true);
  // The widget has no layout to size it, so it takes its own hint before it is drawn into a
  // picture.
  example.resize(example.sizeHint());
  EXPECT_EQ(example.sweep(), -1);
  // A new run number starts a sweep at the clock's present time, so the position is still -1 until
  // the clock moves.
  example.setRun(1);
  EXPECT_EQ(example.sweep(), -1);
  clock.advanceSeconds(0.425);
  EXPECT_NEAR(example.sweep(), 0.5, 1e-9);
  const QImage mid = example.grab().toImage();
  mid.save(QString::fromStdString((shotFolder() / "example-sweep.png").string()), "PNG");
  // 1.425 s after the start is past the end, so the sweep rests at 2 and the picture differs from
  // the one taken midway.
  clock.advanceSeconds(1);
  EXPECT_EQ(example.sweep(), 2);
  EXPECT_NE(example.grab().toImage(), mid); // the band has gone

  // With `false` as the last argument a new run starts no sweep, so the position stays at -1 even
  // at 0.4 s, when the other example would be midway.
  ShimmerExample still(clock, "Thanks.", 0, false);
  still.setRun(1);
  clock.advanceSeconds(0.4);
  EXPECT_EQ(still.sweep(), -1);

  // A new text cross-fades in over 0.18 s, with or without reduce motion.
  EXPECT_EQ(still.textChange(), 1);
  still.setText("Thanks so much.");
  EXPECT_EQ(still.textChange(), 0);
  clock.advanceSeconds(0.09);
  EXPECT_NEAR(still.textChange(), 0.5, 1e-6);
  clock.advanceSeconds(0.09);
  EXPECT_EQ(still.textChange(), 1);
  EXPECT_EQ(still.text(), "Thanks so much.");
}

TEST_F(StylesPageTest, OpeningAPanelSlidesTheTilesBelowAndFadesThePanelIn) {
  auto page = makePage();
  const auto tiles = page->tileButtons();
  // Enough tiles that the last one is not in the first one's row and has to move when the panel
  // opens.
  ASSERT_GT(tiles.size(), 8u);
  // A tile far down the page moves when the first tile's panel opens above it.
  AppTileButton* first = tiles.front();
  AppTileButton* last = tiles.back();
  const std::string lastId = last->tile().id;
  // Taken in the page's coordinates, since a button's own position is relative to its parent.
  const QPoint lastBefore = last->mapTo(page.get(), QPoint());
  page->press(first->tile().id);
  settle();
  // The clock is manual, so nothing moves by itself: each step sets the time and then calls tick()
  // to apply it.
  page->transition().tick();
  AppTileButton* lastNow = button(*page, lastId);
  ASSERT_TRUE(lastNow);
  // At the start it is drawn where it was; the panel is clear and slightly smaller.
  EXPECT_EQ(lastNow->mapTo(page.get(), QPoint()), lastBefore);
  // The layout already has the tile at its new place; the offset draws it back to the old one and
  // then shrinks to nothing. Without it the tile would jump.
  EXPECT_NE(page->transition().offsetOf(lastNow), QPoint());
  auto* effect = dynamic_cast<AppTileFadeEffect*>(page->panel()->graphicsEffect());
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->opacity(), 0);
  EXPECT_NEAR(effect->scale(), 0.98, 1e-9);

  // Loose bounds, as only the direction matters here: the panel is partly faded in and the tile
  // has left its old place.
  clock_.advanceSeconds(0.1); // on the spring's way
  page->transition().tick();
  EXPECT_GT(effect->opacity(), 0.2);
  EXPECT_LT(effect->opacity(), 1);
  const int midway = lastNow->mapTo(page.get(), QPoint()).y();
  EXPECT_GT(midway, lastBefore.y());

  clock_.advanceSeconds(2); // settled: at rest, no effect left
  page->transition().tick();
  EXPECT_EQ(page->transition().offsetOf(lastNow), QPoint());
  EXPECT_GE(lastNow->mapTo(page.get(), QPoint()).y(), midway);
  // Once the effect is taken off, the widget deletes it, so `effect` must not be used after this
  // tick.
  EXPECT_EQ(page->panel()->graphicsEffect(), nullptr);
  EXPECT_TRUE(page->transition().isSettled());

  // Closing: a picture of the panel fades out where it was, then goes.
  page->closePanel();
  settle();
  page->transition().tick();
  ASSERT_EQ(page->transition().leaving().size(), 2u); // the panel and the notch
  clock_.advanceSeconds(2);
  page->transition().tick();
  EXPECT_TRUE(page->transition().leaving().empty());
}

// Differs from makePage() in the `true` for reduce motion. The tile has no offset from the first
// tick and the panel's scale is 1 from the start, so opacity is all that changes.
TEST_F(StylesPageTest, UnderReduceMotionTheTilesJumpAndThePanelOnlyFades) {
  auto page = std::make_unique<AppStyleGuidesView>(
      AppStyleGuidesView::Environment{*settings_, *integrations_, clock_, true,
                                      [](const std::string&) { return 0; }, [] { return true; }});
  page->resize(720, 900);
  page->show();
  settle();
  const auto tiles = page->tileButtons();
  const std::string lastId = tiles.back()->tile().id;
  page->press(tiles.front()->tile().id);
  settle();
  page->transition().tick();
  EXPECT_EQ(page->transition().offsetOf(button(*page, lastId)), QPoint());
  auto* effect = dynamic_cast<AppTileFadeEffect*>(page->panel()->graphicsEffect());
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->scale(), 1);
  clock_.advanceSeconds(0.1);
  page->transition().tick();
  EXPECT_GT(effect->opacity(), 0);
  // 0.2 s in total is enough for the fade to end and the effect to be removed, much sooner than
  // the 2 s allowed for the spring.
  clock_.advanceSeconds(0.1);
  page->transition().tick();
  EXPECT_EQ(page->panel()->graphicsEffect(), nullptr);
}

TEST_F(StylesPageTest, PicturesOfThePageAndAnOpenPanel) {
  auto page = makePage({{"com.tinyspeck.slackmacgap", 2}});
  // Sized to its full height so that the picture holds the whole page. The open panel makes the
  // page taller, so this is done again after the press.
  page->resize(720, page->heightForWidth(720));
  settle();
  const QImage closed = page->grab().toImage();
  EXPECT_TRUE(closed.save(QString::fromStdString((shotFolder() / "page.png").string()), "PNG"));

  page->press("com.tinyspeck.slackmacgap");
  settle();
  page->resize(720, page->heightForWidth(720));
  settle();
  auto* tone = page->panel()->toneControl();
  // Changing the tone starts a sweep of 0.85 s; stopping the clock at 0.4 s catches the band
  // inside the example.
  tone->slider()->setValue(1);
  clock_.advanceSeconds(0.4);
  settle();
  const QImage open = page->grab().toImage();
  EXPECT_TRUE(
      open.save(QString::fromStdString((shotFolder() / "page-open-panel.png").string()), "PNG"));
  // The panel lies under the Slack tile's row, its notch under the tile.
  auto* slack = button(*page, "com.tinyspeck.slackmacgap");
  const QPoint tileBottom = slack->mapTo(page.get(), QPoint(0, slack->height()));
  const QPoint panelTop = page->panel()->mapTo(page.get(), QPoint(0, 0));
  // 12.5 is the distance between a row and its panel in the grid tests, such as 95 to 107.5. The
  // tolerance allows for widgets sitting on whole pixels.
  EXPECT_NEAR(panelTop.y() - tileBottom.y(), 12.5, 1.0);
}

TEST_F(StylesPageTest, TheAppsPageLeadsToYourWordsWhenItCanOpenIt) {
  // The page is returned without a parent, so the test owns it. No function for opening the words
  // is given here, and the card is then left out instead of being shown with a dead button.
  std::unique_ptr<QWidget> plain(
      SettingsStylePages::appStylesPage({*settings_, *integrations_, clock_, true}));
  EXPECT_FALSE(plain->findChild<QWidget*>("yourWordsCard"));
  // Declared before the page, whose function holds a reference to it.
  int opened = 0;
  std::unique_ptr<QWidget> page(SettingsStylePages::appStylesPage(
      {*settings_, *integrations_, clock_, true, [&] { ++opened; }}));
  auto* card = page->findChild<QWidget*>("yourWordsCard");
  ASSERT_TRUE(card);
  bool titled = false;
  // Looks through all the labels, so the test does not depend on where in the card the title
  // stands.
  for (auto* label : card->findChildren<QLabel*>())
    titled = titled || label->text() == "Your Words";
  EXPECT_TRUE(titled);
  // The function runs within the click, so no settle() is needed before the count is read.
  card->findChild<QPushButton*>("openYourWords")->click();
  EXPECT_EQ(opened, 1);
}

} // namespace orv
