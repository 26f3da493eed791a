// The follow-up views beside a note, offscreen.
#include "app/backend/KeychainManager.h"
#include "app/dictation/take/views/AppIconBadge.h"
#include "app/integrations/IntegrationError.h"
#include "app/integrations/IntegrationManager.h"
#include "app/meetings/followups/views/FollowUpTabBar.h"
#include "app/meetings/followups/views/MeetingActionScreen.h"
#include "app/meetings/followups/views/MeetingActionToolbarRow.h"
#include "app/meetings/followups/views/NoteGoogleCalendarConnection.h"
#include "app/meetings/followups/views/NoteIntentIconRow.h"
#include "app/meetings/followups/views/NoteIntentPreview.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/tests/PictureFolder.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "server/tests/TempFolder.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace orv {
namespace {

// The fixed quote matters to the tests: an action's id shows up as title plus quote, so "A"
// becomes "Aq" in the tab names.
MeetingAction tabBarAction(const std::string& title) {
  MeetingAction action;
  action.title = title;
  action.quote = "q";
  action.app = MeetingAction::App::gmail;
  return action;
}

// Provides the QApplication that widgets need, and a tabs model. The larger fixture below inherits
// from it for the same setup.
class FollowUpTabBarTest : public ::testing::Test {
protected:
  // The last argument of setenv() is 0, so a platform already chosen in the environment is kept.
  static void SetUpTestSuite() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps references to argc and argv, so they are static and outlive this
    // function. The application is made once and then found again by later suites in the same
    // process.
    static int argc = 1;
    static char name[] = "orv_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
      new QApplication(argc, argv);
  }
  // The tab tests look at titles and selection, so an empty draft for every action is enough.
  FollowUpTabsModel model{[](const MeetingAction&) { return FollowUpTabsModel::Draft{}; }};
};

TEST_F(FollowUpTabBarTest, ChipsFollowTheModelAndTheirButtonsDriveIt) {
  FollowUpTabBar bar(model, 32, 150);
  bar.resize(700, 36);
  bar.show();
  // Set after the bar was built and shown, so the checks prove that the bar follows changes in the
  // model.
  model.setNote(1, "");
  EXPECT_EQ(bar.button("noteChip")->text(), "Note"); // an empty title
  EXPECT_EQ(bar.button("noteChip")->toolTip(), "");
  model.setNote(1, "Weekly sync");
  for (const char* title : {"A", "B", "C"})
    model.open(tabBarAction(title));
  // Tabs stand in the order they were opened, and the last one opened is the selected one.
  EXPECT_EQ(bar.shownTabs(), (std::vector<std::string>{"Aq", "Bq", "Cq"}));
  EXPECT_EQ(bar.button("tab:Cq")->accessibleDescription(), "selected");
  EXPECT_EQ(bar.button("tab:Aq")->accessibleName(), "A, Gmail");
  EXPECT_EQ(bar.button("close:Bq")->accessibleName(), "Close B");

  bar.button("tab:Aq")->click();
  EXPECT_EQ(model.selectedIndex(), 0u);
  bar.button("close:Aq")->click(); // A was in front: B moves into its place
  QApplication::processEvents();
  EXPECT_EQ(bar.shownTabs(), (std::vector<std::string>{"Bq", "Cq"}));
  // The index is still 0 but now means B, since closing A shifted the others down by one.
  EXPECT_EQ(model.selectedIndex(), 0u);
  // The note itself is the state with no tab selected, hence the empty optional.
  bar.button("noteChip")->click();
  EXPECT_EQ(model.selected.get(), std::nullopt);
  EXPECT_EQ(bar.button("noteChip")->accessibleDescription(), "selected");

  // A long title is cut to the label width with an ellipsis; the tooltip keeps it whole.
  const std::string longTitle(80, 'w');
  model.open(tabBarAction(longTitle));
  auto* chip = bar.button(QString::fromStdString("tab:" + longTitle + "q"));
  ASSERT_TRUE(chip);
  EXPECT_TRUE(chip->text().endsWith(QChar(0x2026)));
  // Measured with the chip's own font, against the label width of 150 given to the constructor.
  EXPECT_LE(chip->fontMetrics().horizontalAdvance(chip->text()), 150);
  EXPECT_EQ(chip->toolTip().toStdString(), longTitle);

  QApplication::processEvents();
  // The picture is written out for a person to look at; the test itself checks only that grabbing
  // gave an image.
  const QImage picture = bar.grab().toImage();
  picture.save(QString::fromStdString(
      (orv::testing::pictureFolder("followup-snapshots") / "tab-bar.png").string()));
  EXPECT_FALSE(picture.isNull());
}

// A runner whose runs finish when the test says so.
class HeldRunner : public MeetingActionRunner {
public:
  explicit HeldRunner(SettingsStore& defaults) : MeetingActionRunner(Environment{&defaults}) {}
  // There is room for one callback. A second run started before finish() would replace the first
  // one.
  Finished pending;
  // Counts the runs that really reached perform(), so a test can tell that a press was or was not
  // acted on.
  int performed = 0;

protected:
  // Returns without calling the callback, which leaves the action running until finish() is
  // called.
  void perform(const MeetingAction&, const std::optional<Draft>&, Finished finished) override {
    ++performed;
    pending = std::move(finished);
  }
};

// Member order matters: the settings file lies in the folder, the runner refers to the settings
// and the keychain to the secrets, so each is declared after what it uses.
struct FollowUpViewsFixture : FollowUpTabBarTest {
  test::TempFolder folder;
  SettingsStore defaults{folder.path() / "defaults.json"};
  HeldRunner runner{defaults};
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.followups-test"};
  // A manager of these plugins over the test's settings and secrets, announcing at once.
  std::unique_ptr<IntegrationManager>
  managerOf(std::vector<std::shared_ptr<IntegrationPlugin>> plugins) {
    // The environment points at members of the fixture, so a manager made here must not outlive
    // the test.
    IntegrationEnvironment environment;
    environment.keychain = &keychain;
    environment.defaults = &defaults;
    environment.main = &immediate;
    // The factory keeps its own copy of the list, but the plugins in it are shared pointers. A
    // test can therefore go on changing a plugin's state after handing it over.
    return std::make_unique<IntegrationManager>(
        environment, [plugins](const IntegrationEnvironment&) { return plugins; });
  }
  ManualClock immediate; // its posted work is run by runPending()
  // Needs a run in progress, as calling an empty callback throws. The callback is moved out first,
  // so that one which starts another run can store the next callback without replacing the one
  // being executed.
  void finish(MeetingActionRunner::Outcome::Kind kind, const std::string& message) {
    auto finished = std::move(runner.pending);
    finished(MeetingActionRunner::Outcome{kind, message, "gmail"});
  }
};

// Keeps the quote "q" from tabBarAction(), so two actions with the same title get the same id
// whatever their app.
MeetingAction followUpViewAction(const std::string& title, MeetingAction::App app) {
  MeetingAction action = tabBarAction(title);
  action.app = app;
  return action;
}

// Saves the picture and fails if it is blank. Each pixel is compared with the top left one and the
// scan stops at the first difference. An empty picture fails too, since the loops never run and
// varied stays false.
void saveFollowUpSnapshot(QWidget& widget, const std::string& name) {
  QApplication::processEvents();
  const QImage picture = widget.grab().toImage();
  picture.save(QString::fromStdString(
      (orv::testing::pictureFolder("followup-snapshots") / (name + ".png")).string()));
  bool varied = false;
  for (int y = 0; y < picture.height() && !varied; ++y)
    for (int x = 0; x < picture.width() && !varied; ++x)
      varied = picture.pixel(x, y) != picture.pixel(0, 0);
  EXPECT_TRUE(varied) << name << " is blank";
}

// For a badge of size 22 the radius is 0.24 of the size, 5.28, and the symbol is half of it, 11.
TEST_F(FollowUpViewsFixture, BadgeTileWithoutAnIcon) {
  const AppIconBadge badge{MeetingAction::App::unknown, 22};
  EXPECT_DOUBLE_EQ(badge.cornerRadius(), 5.28);
  EXPECT_DOUBLE_EQ(badge.symbolPoints(), 11);
  EXPECT_EQ(badge.accessibleName(), "No app");
}

TEST_F(FollowUpViewsFixture, ChipRowOpensMarksAndFinds) {
  std::optional<std::string> opened;
  Signal<> openedChanged;
  int extracts = 0;
  // The binding writes straight into the local optional, so the test can read there what the row
  // has opened, and the lambda counts presses of the bolt.
  MeetingActionToolbarRow row(
      runner, Binding<std::optional<std::string>>::to(opened, &openedChanged), [&] { ++extracts; });
  EXPECT_TRUE(row.chips().empty()); // the empty row: only the bolt
  EXPECT_EQ(row.findButton()->accessibleName(), "Find follow-ups");
  EXPECT_EQ(row.findButton()->toolTip(), "Read the transcript and pull out the follow-ups");
  row.findButton()->click();
  EXPECT_EQ(extracts, 1);

  const auto mail = followUpViewAction("Mail Sam", MeetingAction::App::gmail);
  const auto event = followUpViewAction("Book room", MeetingAction::App::calendar);
  // Using the same action twice gives two chips with one id. Chips 0 and 2 must therefore agree on
  // being open and being done, while chip 1 stays independent.
  row.setActions({mail, event, mail}); // the last is a twin of the first
  ASSERT_EQ(row.chips().size(), 3u);
  EXPECT_EQ(row.findButton()->accessibleName(), "Find follow-ups again");
  EXPECT_EQ(row.chips()[0]->accessibleName(), "Mail Sam, Gmail");
  EXPECT_EQ(row.chips()[0]->accessibleDescription(),
            "Shows what would be created. Nothing is sent.");
  EXPECT_EQ(row.chips()[1]->toolTip(), "Book room");

  row.chips()[2]->click(); // the twin opens its id: both highlight
  EXPECT_EQ(opened, mail.id());
  EXPECT_TRUE(row.chipIsOpen(0));
  EXPECT_TRUE(row.chipIsOpen(2));
  row.chips()[1]->click(); // moves in one step
  // The value goes from one id to the other with a single click; the open chip does not have to be
  // closed first.
  EXPECT_EQ(opened, event.id());
  EXPECT_FALSE(row.chipIsOpen(0));
  row.chips()[1]->click(); // closes
  EXPECT_EQ(opened, std::nullopt);

  // A failure shows no mark; a later success does, on both twins.
  runner.run(mail, std::nullopt, [] {});
  // The action may be run again after a failure, which is what the next run relies on.
  finish(MeetingActionRunner::Outcome::Kind::failed, "No connection");
  EXPECT_FALSE(row.chipShowsDone(0));
  runner.run(mail, std::nullopt, [] {});
  finish(MeetingActionRunner::Outcome::Kind::done, "Draft saved");
  EXPECT_TRUE(row.chipShowsDone(0));
  EXPECT_TRUE(row.chipShowsDone(2));
  EXPECT_FALSE(row.chipShowsDone(1));

  // Loading dims the bolt and it ignores presses; the chips stay usable.
  row.setLoading(true);
  row.findButton()->click();
  // Still 1, from the press made before loading began.
  EXPECT_EQ(extracts, 1);
  row.chips()[1]->click();
  // The click above found nothing open, so it opened the event again instead of closing it.
  EXPECT_EQ(opened, event.id());

  // A done action shows its mark at once after a restart.
  HeldRunner restarted{defaults};
  // The second runner shares nothing with the first but the settings store, so the mark it shows
  // must come from what was saved there.
  MeetingActionToolbarRow again(restarted, Binding<std::optional<std::string>>::to(opened), {});
  again.setActions({mail});
  EXPECT_TRUE(again.chipShowsDone(0));
  row.show();
  saveFollowUpSnapshot(row, "chip-row");
}

// A plugin whose sign-in finishes when the test says so.
class HeldCalendarPlugin : public IntegrationPlugin {
public:
  // A plain field that tells nobody when it changes. Tests that set it directly call the manager's
  // changed.notify() afterwards, or finish the pending sign-in.
  IntegrationConnectionState state = IntegrationConnectionState::disconnected;
  Completion pending;
  std::string id() const override { return "google_calendar"; }
  std::string displayName() const override { return "Google Calendar"; }
  std::string iconName() const override { return "calendar"; }
  IntegrationCategory category() const override { return IntegrationCategory::calendar; }
  IntegrationConnectionState connectionState() const override { return state; }
  std::string description() const override { return ""; }
  IntegrationConnectMode connectMode() const override {
    return IntegrationConnectMode::oauthSignIn();
  }
  std::vector<std::string> benefits() const override { return {}; }
  std::vector<OutputType> supportedOutputTypes() const override { return {}; }
  // Moves to connecting and keeps the completion, so the card can be examined in the middle of a
  // sign-in.
  void connect(Completion done) override {
    state = IntegrationConnectionState::connecting;
    pending = std::move(done);
  }
  // Reports success at once and leaves the state as it was.
  void disconnect(Completion done) override { done(Outcome<std::monostate>::success({})); }
};

// One draft each for Gmail, WhatsApp, calendar and SMS. The SMS draft is there to show an app that
// has a preview but no icon in the row.
IntentsExtractResponse fourKindsOfIntents() {
  IntentsExtractResponse intents;
  ExtractedEmailDraft mail;
  mail.subject = "Quarterly numbers";
  mail.toName = "Sam";
  mail.body = "Here they are.";
  intents.emailDrafts = {mail};
  ExtractedWhatsAppDraft chat;
  chat.toName = "Ana";
  chat.body = "On my way";
  intents.whatsappDrafts = {chat};
  CanonicalCalendarEvent event;
  event.title = "Planning";
  event.startAt = "2026-12-18T10:00:00Z";
  event.endAt = "2026-12-18T11:00:00Z";
  intents.calendarEvents = {event};
  ExtractedSmsDraft sms;
  sms.toName = "Lee";
  sms.body = "Call me";
  intents.smsDrafts = {sms};
  return intents;
}

TEST_F(FollowUpViewsFixture, IntentIconsHoverPinAndClose) {
  using App = MeetingAction::App;
  // The row gets a clock of its own, moved by hand, and tick() makes it look at the time, so no
  // real waiting is needed.
  ManualClock clock;
  bool previewing = false;
  Signal<> previewingChanged;
  auto plugin = std::make_shared<HeldCalendarPlugin>();
  auto manager = managerOf({plugin});
  NoteIntentIconRow row(fourKindsOfIntents(), Binding<bool>::to(previewing, &previewingChanged),
                        manager.get(), clock);
  row.show();
  // Three icons for four kinds of draft: Messages has none and is reached below through
  // selectApp(), the menu's action.
  EXPECT_EQ(row.apps(), (std::vector<App>{App::gmail, App::whatsapp, App::calendar}));
  EXPECT_EQ(row.width(), 88);
  EXPECT_EQ(row.iconButton(App::gmail)->accessibleName(), "Preview Gmail actions");
  // Each preview is headed by its app's name and "previews".
  const std::pair<App, const char*> headers[] = {{App::gmail, "Gmail previews"},
                                                 {App::whatsapp, "WhatsApp previews"},
                                                 {App::calendar, "Calendar previews"}};
  for (const auto& [app, header] : headers) {
    // Going from icon to icon without leaving first replaces the preview at once.
    row.hoverIcon(app);
    ASSERT_TRUE(row.preview());
    EXPECT_EQ(row.preview()->title(), header);
  }
  row.closePreview();

  // Hover in and out: closed 0.35 s after leaving, kept when the pointer comes back in time.
  row.hoverIcon(App::gmail);
  // The row writes this flag through its binding, which is how the owner learns that a preview is
  // open.
  EXPECT_TRUE(previewing);
  // While one app is previewed, the icons of the others are dimmed.
  EXPECT_DOUBLE_EQ(row.iconOpacity(App::whatsapp), 0.45);
  row.leaveIcon();
  // 300 ms is short of the 350 ms delay, so the preview has to survive this tick.
  clock.advance(std::chrono::milliseconds(300));
  row.tick();
  EXPECT_EQ(row.selectedApp(), App::gmail);
  row.enterPopover(); // moved onto the popover in time
  // 700 ms have now passed since the icon was left, twice the delay. The preview stays because
  // entering the popover cancelled the closing.
  clock.advance(std::chrono::milliseconds(400));
  row.tick();
  EXPECT_EQ(row.selectedApp(), App::gmail);
  row.leavePopover();
  // Exactly the delay, counted anew from leaving the popover: the limit itself is enough to close.
  clock.advance(std::chrono::milliseconds(350));
  row.tick();
  EXPECT_EQ(row.selectedApp(), std::nullopt);
  EXPECT_FALSE(previewing);

  // A click pins: leaving changes nothing; a click on another icon moves the pinned preview;
  // a click on the pinned icon closes it.
  row.clickIcon(App::gmail);
  row.leaveIcon();
  // Far beyond the delay, so it must be the pin that keeps the preview open.
  clock.advance(std::chrono::seconds(2));
  row.tick();
  EXPECT_EQ(row.selectedApp(), App::gmail);
  row.clickIcon(App::calendar);
  EXPECT_EQ(row.selectedApp(), App::calendar);
  EXPECT_TRUE(row.isPinned());
  ASSERT_TRUE(row.preview());
  EXPECT_EQ(row.preview()->title(), "Calendar previews");
  // The menu changes only the preview's content.
  row.preview()->selectApp(App::sms);
  EXPECT_EQ(row.preview()->title(), "Messages previews");
  EXPECT_EQ(row.selectedApp(), App::calendar);
  EXPECT_DOUBLE_EQ(row.iconOpacity(App::gmail), 0.45);
  // The preview shows Messages, but the pinned icon is still the calendar's. This click therefore
  // counts as one on the pinned icon and closes the preview.
  row.clickIcon(App::calendar);
  EXPECT_EQ(row.selectedApp(), std::nullopt);

  // The owner closing it (another note's row opened one) closes this row's preview.
  row.hoverIcon(App::whatsapp);
  // A plain bool cannot announce a change, so the owner's part is played in two steps: set the
  // flag, then notify the row.
  previewing = false;
  previewingChanged.notify();
  EXPECT_EQ(row.selectedApp(), std::nullopt);

  // Hovering the menu pins the preview.
  row.hoverIcon(App::gmail);
  ASSERT_TRUE(row.preview()->menuButton());
  // Takes the real path: the preview's event filter sees Enter on the menu button and calls the
  // interaction callback, and the row answers by pinning.
  QEvent enter(QEvent::Enter);
  // sendEvent() delivers before it returns, so the pin can be checked directly afterwards.
  QApplication::sendEvent(row.preview()->menuButton(), &enter);
  EXPECT_TRUE(row.isPinned());
  // Taken before hide(), which closes the preview.
  saveFollowUpSnapshot(*row.popover(), "intent-preview-pinned");
  row.hide(); // the row going away closes the preview
  EXPECT_EQ(row.selectedApp(), std::nullopt);
}

TEST_F(FollowUpViewsFixture, GoogleCalendarCardConnects) {
  auto plugin = std::make_shared<HeldCalendarPlugin>();
  auto managed = managerOf({plugin});
  IntegrationManager& manager = *managed;
  int interactions = 0;
  // The callback counts interactions; in a preview it is the same callback that pins the popover.
  NoteGoogleCalendarConnection card(&manager, [&] { ++interactions; });
  ASSERT_TRUE(card.connectButton());
  EXPECT_EQ(card.connectButton()->text(), "Connect Google Calendar");

  // Reaches the plugin's connect(), which holds the completion, so the card stays in its
  // connecting state for the checks below.
  card.connectButton()->click();
  EXPECT_EQ(interactions, 1);
  EXPECT_TRUE(card.isConnecting());
  ASSERT_TRUE(card.connectButton());
  EXPECT_EQ(card.connectButton()->text(), "Connecting Google Calendar\u2026");
  EXPECT_FALSE(card.connectButton()->isEnabled());

  // A failed sign-in: the button comes back and the manager's error shows.
  plugin->state = IntegrationConnectionState::error;
  // The state was set to error before the completion runs, so anything that reads it during the
  // call finds the failure.
  auto failed = std::move(plugin->pending);
  failed(Outcome<std::monostate>::failure(
      std::make_exception_ptr(IntegrationError::apiError("Google said no"))));
  EXPECT_FALSE(card.isConnecting());
  ASSERT_TRUE(card.connectionError());
  EXPECT_TRUE(card.shownTexts().contains(QString::fromStdString(*card.connectionError())));
  EXPECT_TRUE(card.connectButton()->isEnabled());

  // A plugin already connecting keeps the button disabled.
  plugin->state = IntegrationConnectionState::connecting;
  // The sign-in here was not started from this card; it learns of it from the manager's signal
  // alone.
  manager.changed.notify();
  EXPECT_FALSE(card.connectButton()->isEnabled());

  // Connected: the label and the drafts note, no button.
  plugin->state = IntegrationConnectionState::connected;
  manager.changed.notify();
  // The accessor returns null once connected, so callers have to check it before use.
  EXPECT_EQ(card.connectButton(), nullptr);
  EXPECT_TRUE(card.shownTexts().contains("Google Calendar connected"));

  auto empty = managerOf({});
  // Comparing the whole list shows that without a plugin the card has this one text and no other.
  NoteGoogleCalendarConnection missing(empty.get(), {});
  EXPECT_EQ(missing.shownTexts(),
            QStringList{"Google Calendar is unavailable. Open Settings to manage integrations."});
}

TEST_F(FollowUpViewsFixture, ActionScreenFollowsTheRunner) {
  using Kind = MeetingActionRunner::Outcome::Kind;
  auto mail = followUpViewAction("Mail Sam", MeetingAction::App::gmail);
  // This is what brings up the attachment note. The Slack action further down does not set it, and
  // its screen has no such widget.
  mail.needsFile = true;
  // Recipient and subject are empty, which gives the headline its fallback and the recipient
  // notice something to say.
  MeetingActionRunner::Draft draft{"", "", "Hi Sam", {}, {}, false};
  int settingsOpened = 0;
  RecipientResolver::Resolution ambiguous;
  ambiguous.displayName = "Sam";
  // The problem carries the number of matches, and that 3 reappears in the notice's text.
  ambiguous.problem = RecipientResolver::Problem{RecipientResolver::Problem::Kind::ambiguous, 3};
  MeetingActionScreen screen(
      mail, Binding<MeetingActionRunner::Draft>::to(draft), runner, [&] { ++settingsOpened; }, {},
      [&](const MeetingAction&) { return ambiguous; });
  screen.resize(800, 900);
  screen.show();
  // The same pointer is used through all the runs below, so the screen has to update this button
  // in place and not replace it.
  auto* primary = screen.primaryButton();
  EXPECT_EQ(primary->text(), "Draft in Gmail");
  EXPECT_TRUE(primary->isEnabled());
  EXPECT_EQ(screen.headline(), "Mail Sam"); // empty subject: the action's title
  EXPECT_TRUE(screen.findChild<QWidget*>("attachNote"));
  EXPECT_EQ(screen.findChild<QLabel*>("quote")->text(), "\u201Cq\u201D");
  auto* notice = screen.findChild<QLabel*>("recipientNoticeText");
  EXPECT_EQ(notice->text(), "3 people in Contacts match Sam, so type the right address.");
  EXPECT_FALSE(screen.findChild<QWidget*>("recipientNotice")->isHidden());
  auto* to = screen.findChild<QLineEdit*>("toField");
  to->setText("s");
  // setText() does not emit textEdited, which Qt reserves for the user's typing, so the test emits
  // it to play the user.
  emit to->textEdited("s");
  EXPECT_EQ(draft.recipient, "s");
  // One typed letter is enough to put the notice away; the address does not have to be complete.
  EXPECT_TRUE(screen.findChild<QWidget*>("recipientNotice")->isHidden());
  auto* subject = screen.findChild<QLineEdit*>("subjectField");
  subject->setText("Numbers");
  emit subject->textEdited("Numbers");
  EXPECT_EQ(screen.headline(), "Numbers");
  EXPECT_EQ(screen.findChild<QPlainTextEdit*>("bodyEditor")->accessibleName(), "Message");

  // Running: clicks ignored, title kept.
  primary->click();
  EXPECT_EQ(runner.performed, 1);
  EXPECT_TRUE(screen.isRunning());
  // Disabled while running, so a second press cannot start the action twice.
  EXPECT_FALSE(primary->isEnabled());
  EXPECT_EQ(primary->text(), "Draft in Gmail");
  saveFollowUpSnapshot(screen, "screen-email");
  finish(Kind::needsConnection, "Connect Gmail first.");
  // The screen hears of the outcome through the runner. An outcome about the connection also
  // offers the button that opens the settings.
  EXPECT_FALSE(screen.findChild<QWidget*>("outcomeRow")->isHidden());
  EXPECT_EQ(screen.findChild<QLabel*>("outcomeMessage")->text(), "Connect Gmail first.");
  auto* openSettings = screen.findChild<QAbstractButton*>("openSettings");
  EXPECT_FALSE(openSettings->isHidden());
  openSettings->click();
  EXPECT_EQ(settingsOpened, 1);
  primary->click();
  finish(Kind::failed, "The draft could not be saved.");
  // An ordinary failure offers no settings button, but the main button is enabled again for
  // another try.
  EXPECT_TRUE(openSettings->isHidden());
  EXPECT_TRUE(primary->isEnabled());
  primary->click();
  // Three presses, three runs: connection needed, failed and done.
  EXPECT_EQ(runner.performed, 3);
  finish(Kind::done, "Draft saved in Gmail.");
  EXPECT_EQ(primary->text(), "Done");
  EXPECT_EQ(primary->toolTip(), "Already done");
  // Unlike after a failure, the button stays disabled, so that a finished action is not repeated
  // from here.
  EXPECT_FALSE(primary->isEnabled());

  // Without a settings action, a connection outcome shows only its message.
  auto slackAction = followUpViewAction("Ping team", MeetingAction::App::slack);
  MeetingActionRunner::Draft slackDraft;
  // Built without the settings callback and the recipient resolver, so both have to be optional.
  MeetingActionScreen bare(slackAction, Binding<MeetingActionRunner::Draft>::to(slackDraft),
                           runner);
  // Started on the runner and not by the screen's button, which shows that the screen follows runs
  // it did not begin.
  runner.run(slackAction, slackDraft, [] {});
  finish(Kind::needsReconnect, "Reconnect Slack.");
  EXPECT_TRUE(bare.findChild<QAbstractButton*>("openSettings")->isHidden());
  EXPECT_EQ(bare.findChild<QLabel*>("closingNote")->text(),
            "Copied, and Slack opens for you to paste it in.");
  EXPECT_FALSE(bare.findChild<QWidget*>("quote") == nullptr);
  EXPECT_EQ(bare.findChild<QWidget*>("attachNote"), nullptr);
}

TEST_F(FollowUpViewsFixture, EventAndReminderEditors) {
  using namespace std::chrono;
  // Made in local time, like the value given to the picker below, and converted through
  // milliseconds since the epoch. The comparison therefore holds in whatever time zone the test
  // runs.
  const QDateTime nineLocal(QDate(2026, 12, 18), QTime(9, 0));
  const WallTime nine = WallTime(milliseconds(nineLocal.toMSecsSinceEpoch()));
  // From 9:00 to 10:00, with the last field set to mark the times as placeholders.
  MeetingActionRunner::Draft draft{"", "", "", nine, nine + hours(1), true};
  const auto event = followUpViewAction("Planning", MeetingAction::App::calendar);
  MeetingActionScreen screen(event, Binding<MeetingActionRunner::Draft>::to(draft), runner);
  screen.resize(800, 900);
  screen.show();
  EXPECT_FALSE(screen.findChild<QWidget*>("placeholderNotice")->isHidden());
  screen.findChild<QDateTimeEdit*>("startsPicker")->setDateTime(nineLocal.addSecs(150 * 60));
  // 150 minutes after 9:00 is 11:30. The end follows to 12:30, 210 minutes after 9:00, so the
  // event keeps its length of one hour.
  EXPECT_EQ(draft.start, nine + minutes(150));
  EXPECT_EQ(draft.end, nine + minutes(210));
  // Picking a time turns the placeholder into a real choice, and the notice goes away.
  EXPECT_TRUE(screen.findChild<QWidget*>("placeholderNotice")->isHidden());
  EXPECT_EQ(screen.primaryButton()->text(), "Add to Calendar");
  saveFollowUpSnapshot(screen, "screen-event");

  auto reminder = followUpViewAction("Call mum", MeetingAction::App::reminders);
  MeetingActionRunner::Draft reminderDraft;
  MeetingActionScreen plain(reminder, Binding<MeetingActionRunner::Draft>::to(reminderDraft),
                            runner);
  // Without a hint the label is not created at all, so code that looks for it must expect null.
  EXPECT_EQ(plain.findChild<QLabel*>("whenText"), nullptr);
  reminder.whenHint = "tomorrow at 9";
  // A second screen is built because the first was given the reminder before it had a hint.
  MeetingActionScreen timed(reminder, Binding<MeetingActionRunner::Draft>::to(reminderDraft),
                            runner);
  ASSERT_TRUE(timed.findChild<QLabel*>("whenText"));
  EXPECT_EQ(timed.findChild<QLabel*>("whenText")->text(), "tomorrow at 9");
  timed.resize(800, 700);
  timed.show();
  saveFollowUpSnapshot(timed, "screen-reminder");

  // With no known app there is nothing to open, so the screen falls back to copying the text.
  auto message = followUpViewAction("Tell Ana", MeetingAction::App::unknown);
  MeetingActionRunner::Draft messageDraft;
  MeetingActionScreen copy(message, Binding<MeetingActionRunner::Draft>::to(messageDraft), runner);
  EXPECT_EQ(copy.primaryButton()->text(), "Copy");
  EXPECT_EQ(copy.findChild<QLabel*>("closingNote")->text(),
            "Copied to the clipboard for you to paste.");
  copy.resize(800, 700);
  copy.show();
  saveFollowUpSnapshot(copy, "screen-message");
}

} // namespace
} // namespace orv
