// The settings pane's own pages over a real application state: the delete-account sheet, the
// Account page's flows against a running orvindle-server, the profile photo, the placement
// cards and theme, the Plug-ins page over a scripted integration manager and address book, and
// screenshots of the four pages on the private X server.
#include "app/backend/APIClient.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/LoginRequest.h"
#include "app/backend/SignupRequest.h"
#include "app/backend/UserResponse.h"
#include "app/design/views/DesktopAppearance.h"
#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/integrations/ContactsService.h"
#include "app/integrations/IntegrationManager.h"
#include "app/integrations/tests/RecordingIntegrationPlugin.h"
#include "app/onboarding/flow/views/DictationPlacementScene.h"
#include "app/settings/views/DeleteAccountSheet.h"
#include "app/settings/views/DictationPlacementSettingsCards.h"
#include "app/settings/views/PlacementPreviewLoop.h"
#include "app/settings/views/SettingsGlyph.h"
#include "app/settings/views/SettingsSymbol.h"
#include "app/settings/views/SettingsToggle.h"
#include "app/settings/views/SettingsView.h"
#include "app/state/ProfileImageCodec.h"
#include "app/testkit/TestAppState.h"
#include "app/testkit/WidgetScreenshot.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "base/tests/RunUntil.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/calendar/EdsContactsSource.h"
#include "platform/calendar/tests/PrivateEds.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/workspace/ScriptedWorkspace.h"
#include "server/tests/ServerProcess.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <set>

namespace orv {
namespace {

using PluginState = IntegrationConnectionState;

// Starts the private X server when no Qt application exists yet. One that already runs is kept
// with whatever platform it has, so the result is false under, say, the offscreen platform. SetUp
// ignores the result, since most of these tests only need widgets; the screenshot test skips on
// false.
bool pagesOnPrivateDisplay() {
  if (!QCoreApplication::instance()) {
    testing::XvfbSession::withAccessibilityBus();
    testing::XvfbSession::ensure();
  }
  return QGuiApplication::platformName() == "xcb";
}

// An address book that answers as scripted.
class ScriptedAddressBook : public ContactDirectory {
public:
  // Both answers follow the one flag, so a test can flip reachable between two presses of a
  // switch. An unreachable book lists no contacts even when some were put in it.
  bool readable() override { return reachable; }
  Listing list(const std::string&) override {
    Listing listing;
    listing.reachable = reachable;
    if (reachable)
      listing.contacts = contacts;
    return listing;
  }
  bool reachable = true;
  std::vector<Contact> contacts;
};

// The shared ground of the page tests: real settings and application state over scripted devices,
// and a clock that moves when a test moves it. A test sets the values it needs, builds a pane with
// makePane, presses something, calls settle and then looks at the stored keys, the pane's state or
// its widgets. Panes hold references into the fixture, so they must be gone before it is; as
// locals of the test body they are.
class SettingsPagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    pagesOnPrivateDisplay();
    // The reader is shared by the whole process, which is why TearDown puts one back that answers
    // false. With motion reduced, the placement previews rest at a fixed level instead of
    // animating.
    ReduceMotion::setReader([] { return true; });
    // Stored before any manager exists, so the one useManager builds over these settings finds the
    // key already true.
    app.settings->set(IntegrationManager::legacyGoogleCleanupKey, true);
  }
  void TearDown() override {
    ReduceMotion::setReader([] { return false; });
  }

  // Builds a pane on the given page without showing it. Tests that check visibility or laid-out
  // sizes have to call show() themselves. onDismiss runs when the pane asks to be closed, as after
  // a deleted account.
  std::unique_ptr<SettingsView> makePane(SettingsCategory category,
                                         std::function<void()> onDismiss = {}) {
    SettingsView::Environment environment{
        *app.settings, devices, accessibility, workspace, clock, {}, {}, {}, std::nullopt};
    environment.clock = &clock;
    environment.services.appState = app.state.get();
    // These callbacks read the fixture's members at the moment the pane asks, so a test may change
    // notch or chosenPhoto after the pane is built. The client is null unless the server fixture
    // made one, and the manager is null until useManager runs.
    environment.services.apiClient = [this] { return client.get(); };
    environment.services.integrations = [this] { return manager.get(); };
    environment.services.contacts = [this] {
      // The scripted book answers unless a test has put a service over the desktop's own address
      // books in place.
      return desktopContacts ? desktopContacts.get() : &contacts;
    };
    environment.services.anyScreenHasNotch = [this] { return notch; };
    // Takes the place of a file dialog, which would block the test. An empty optional stands for a
    // dialog closed without a choice.
    environment.services.choosePhotoFile = [this](QWidget*) { return chosenPhoto; };
    auto pane = std::make_unique<SettingsView>(
        std::move(environment),
        SettingsView::Options{category, std::nullopt, false, std::move(onDismiss)});
    pane->resize(900, 900);
    return pane;
  }
  // Builds a manager over six disconnected plug-ins: three calendars, two for mail and one for
  // messaging. The order of the list matters, because the tests expect the rows of a section in
  // this same order. Work for the main thread goes to the manual clock, so it waits there until a
  // test runs the clock.
  void useManager() {
    IntegrationEnvironment e;
    e.keychain = &keychain;
    e.defaults = app.settings.get();
    e.main = &clock;
    e.background = &pool;
    std::vector<std::shared_ptr<IntegrationPlugin>> plugins{
        std::make_shared<testing::RecordingIntegrationPlugin>(
            "apple_calendar", IntegrationCategory::calendar, PluginState::disconnected,
            "Apple Calendar"),
        std::make_shared<testing::RecordingIntegrationPlugin>(
            "google_calendar", IntegrationCategory::calendar, PluginState::disconnected,
            "Google Calendar"),
        std::make_shared<testing::RecordingIntegrationPlugin>(
            "microsoft_calendar", IntegrationCategory::calendar, PluginState::disconnected,
            "Microsoft Calendar"),
        std::make_shared<testing::RecordingIntegrationPlugin>("gmail", IntegrationCategory::email,
                                                              PluginState::disconnected, "Gmail"),
        std::make_shared<testing::RecordingIntegrationPlugin>(
            "outlook_email", IntegrationCategory::email, PluginState::disconnected,
            "Outlook Email"),
        std::make_shared<testing::RecordingIntegrationPlugin>(
            "whatsapp", IntegrationCategory::messaging, PluginState::disconnected, "WhatsApp")};
    // The factory holds its own copy of the vector, but the copies share the plug-in objects, so
    // each call hands out the same six instances.
    manager = std::make_unique<IntegrationManager>(
        e, [plugins](const IntegrationEnvironment&) { return plugins; });
  }
  // Runs posted work and the queued redraws.
  void settle() {
    // Work run from the clock can queue events, and handling events can post more work, so the two
    // alternate for a few rounds. Nothing here waits for the pool's threads; a reply from the
    // server needs runUntil instead.
    for (int i = 0; i < 5; ++i) {
      clock.runPending();
      QCoreApplication::processEvents();
    }
  }

  // Members are built from top to bottom and destroyed in reverse. The clock comes first because
  // the state, the device manager and the panes all use it.
  ManualClock clock;
  testing::TestAppState app{clock, "orv-settings-pages"};
  ScriptedAudioSystem audio;
  AudioInputDeviceManager devices{audio, *app.settings, clock};
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.settings-pages"};
  // Declared before the client and the manager, which are both handed this pool, so it outlives
  // them when the fixture is destroyed.
  WorkerPool pool{2};
  std::unique_ptr<APIClient> client;
  std::unique_ptr<IntegrationManager> manager;
  // Shared with the service below: what a test changes in the book shows in the service's next
  // question to it.
  std::shared_ptr<ScriptedAddressBook> book = std::make_shared<ScriptedAddressBook>();
  ContactsService contacts{book};
  std::unique_ptr<ContactsService> desktopContacts; // over the desktop's address books, when set
  bool notch = true;
  std::optional<std::string> chosenPhoto;
};

TEST_F(SettingsPagesTest, DeleteSheetConfirmsOnlyTheWordAndKeepsItsCancelEnabled) {
  // Space around the word and its case are forgiven, space inside it is not: "  Delete\n" trims
  // and folds to "delete", while "de lete" keeps its gap and fails. Extra letters or words fail
  // too, as does an empty field.
  const std::pair<const char*, bool> words[] = {
      {"delete", true},   {"  Delete\n", true}, {"DELETE", true},     {"\tdelete ", true},
      {"de lete", false}, {"deletes", false},   {"delete it", false}, {"", false}};
  for (const auto& [word, confirmed] : words)
    EXPECT_EQ(DeleteAccountSheet::isConfirmed(word), confirmed) << '"' << word << '"';

  int cancels = 0, deletes = 0;
  // Opened as if a deletion were already running, with the right word typed. The word alone would
  // enable the delete button, so the running deletion is what must hold it off.
  DeleteAccountSheet sheet(
      {"delete", "Server said no", true, {}, [&] { ++cancels; }, [&] { ++deletes; }});
  sheet.show();
  EXPECT_TRUE(sheet.errorLine()->isVisible()) << "an error present at opening shows at once";
  EXPECT_EQ(sheet.errorLine()->text(), "Server said no");
  EXPECT_TRUE(sheet.spinner()->isVisible());
  EXPECT_FALSE(sheet.deleteButton()->isEnabled()) << "the spinner blocks a second press";
  // click() on a disabled button emits nothing, so the count proves the block through the same
  // path a user's press takes.
  sheet.deleteButton()->click();
  EXPECT_EQ(deletes, 0);
  EXPECT_TRUE(sheet.keepButton()->isEnabled());
  EXPECT_TRUE(sheet.field()->isEnabled());
  // Sent straight to the sheet, so the outcome does not depend on which child has the focus.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&sheet, &escape);
  EXPECT_EQ(cancels, 1) << "Escape keeps the account while deleting";
  sheet.setIsDeleting(false);
  EXPECT_TRUE(sheet.deleteButton()->isEnabled());
  // Qt dialogs can hand Return to a default button. The delete button is enabled at this point, so
  // a count of zero shows that the key is not passed on to it.
  QTest::keyClick(sheet.field(), Qt::Key_Return);
  EXPECT_EQ(deletes, 0) << "Return in the field presses nothing";
  sheet.deleteButton()->click();
  EXPECT_EQ(deletes, 1);
  // Changing the text afterwards must disable the button again: the word is checked on each
  // change, not just at opening.
  sheet.setText("de lete");
  EXPECT_FALSE(sheet.deleteButton()->isEnabled());
}

// The sheet as the Account page opens it, in both themes: every wrapped line shows whole.
TEST_F(SettingsPagesTest, TheDeleteSheetShowsItsWholeWarning) {
  auto pane = makePane(SettingsCategory::account);
  pane->show();
  // The theme applies to the whole application, so the one found here is put back at the end for
  // tests that follow in the same process.
  const bool wasDark = DesktopAppearance::isDark();
  DesktopAppearance appearance;
  for (bool dark : {false, true}) {
    appearance.apply(dark ? ThemePreference::dark : ThemePreference::light);
    // The sheet is opened through the pane's state, the way the page does it, and then looked up
    // as the pane's child.
    pane->setShowDeleteAccountConfirmation(true);
    settle();
    auto* sheet = pane->findChild<DeleteAccountSheet*>();
    ASSERT_NE(sheet, nullptr);
    bool warned = false;
    for (QLabel* label : sheet->findChildren<QLabel*>()) {
      // A label without word wrap cannot lose lines to a narrow width, and an empty one has
      // nothing to cut.
      if (!label->wordWrap() || label->text().isEmpty())
        continue;
      warned = warned || label->text().contains("cannot be undone");
      // heightForWidth gives the height the wrapped text needs at the width the label really got.
      // A label lower than that would hide its last lines.
      EXPECT_GE(label->height(), label->heightForWidth(label->width()))
          << label->text().toStdString() << " is cut at " << label->width() << " wide";
    }
    // Without this the loop above would pass on a sheet that has no wrapped labels at all.
    EXPECT_TRUE(warned);
    EXPECT_TRUE(testing::rendersSomething(*sheet->window(), dark ? "delete-account-sheet-dark"
                                                                 : "delete-account-sheet-light"));
    pane->setShowDeleteAccountConfirmation(false);
    settle();
    // With no event loop running, processEvents leaves deferred deletions waiting. Delivering them
    // here keeps a closed sheet from being the one findChild meets in the second pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  appearance.apply(wasDark ? ThemePreference::dark : ThemePreference::light);
}

// Runs the account flows against a real server process with its own database. The client sends
// from the pool and the pane's results come back through the clock, so tests wait for them with
// runUntil. signUp, tokenWorks and logsIn instead block the test thread until their reply arrives.
// Stopping the server is enough to test failures, because the client keeps pointing at the port
// that no longer answers.
class AccountPageAgainstServer : public SettingsPagesTest {
protected:
  void SetUp() override {
    SettingsPagesTest::SetUp();
    folder = app.dir / "server";
    std::filesystem::create_directories(folder);
    // Port 0 lets the system choose a free port, so servers of tests running side by side do not
    // collide; waitForPort tells which it was. The low Argon2 costs keep each sign-up and login
    // quick.
    backend = std::make_unique<test::ServerProcess>(
        std::vector<std::string>{"--port", "0", "--db", (folder / "db.sqlite3").string(),
                                 "--argon2-ops", "1", "--argon2-mem", "8192"},
        folder);
    auto port = backend->waitForPort();
    // When the server does not start, the test body is skipped but TearDown still runs; resetting
    // the client that was never made does no harm.
    ASSERT_TRUE(port) << backend->output();
    APIClient::Configuration c;
    c.baseURL = "http://127.0.0.1:" + std::to_string(*port) + "/functions/v1/orvindle-api";
    client = std::make_unique<APIClient>(c, keychain, pool, clock);
  }
  void TearDown() override {
    // The client goes before the rest of the tear-down. The server is a member of the derived
    // class, so it is destroyed before the base's application state, whose folder holds the
    // database.
    client.reset();
    SettingsPagesTest::TearDown();
  }
  // Signs up, keeps the token as the application does and establishes the session.
  std::string signUp(const std::string& email) {
    // The test thread blocks on this promise without running the clock, so the reply has to come
    // in on another thread. A callback posted to the manual clock would leave the test hanging
    // here.
    std::promise<Outcome<AuthResponse>> reply;
    client->post<AuthResponse>(
        "/api/auth/signup", SignupRequest{email, "Passw0rd!", "Ada", true},
        [&](Outcome<AuthResponse> r) { reply.set_value(std::move(r)); }, false);
    auto r = reply.get_future().get();
    EXPECT_TRUE(r.ok()) << APIClient::describe(r.error());
    // A failed sign-up gives an empty token, which callers turn into a fatal failure with
    // ASSERT_FALSE, since nothing after it would mean anything.
    if (!r.ok())
      return {};
    // The token is in the keychain before the session is established, so whatever the new session
    // sets off can already find it.
    keychain.save(r.value().token, KeychainManager::tokenKey);
    app.state->establishSession(r.value().user);
    return r.value().token;
  }
  bool tokenWorks(const std::string& token) {
    // Puts the token back first, because the answer has to come from the server and not from what
    // the sign-out left in the keychain. The token stays there afterwards.
    keychain.save(token, KeychainManager::tokenKey);
    std::promise<Outcome<UserResponse>> me;
    client->get<UserResponse>("/api/auth/me",
                              [&](Outcome<UserResponse> r) { me.set_value(std::move(r)); });
    // A network error counts as a refusal too, so a false answer says something about the session
    // just while the server is running.
    return me.get_future().get().ok();
  }
  // Uses the same password as signUp, so it tells whether the account still exists. It keeps no
  // token and establishes no session, which leaves the signed-in state of the test as it was.
  bool logsIn(const std::string& email) {
    std::promise<Outcome<AuthResponse>> reply;
    client->post<AuthResponse>(
        "/api/auth/login", LoginRequest{email, "Passw0rd!"},
        [&](Outcome<AuthResponse> r) { reply.set_value(std::move(r)); }, false);
    return reply.get_future().get().ok();
  }

  std::filesystem::path folder;
  std::unique_ptr<test::ServerProcess> backend;
};

TEST_F(AccountPageAgainstServer, SignOutPostsLogoutAndSignsOutLocally) {
  const std::string token = signUp("ada@example.com");
  ASSERT_FALSE(token.empty());
  auto pane = makePane(SettingsCategory::account);
  // The replay button is absent because enableReplayOnboarding is not set here. The symbol test
  // sets it and expects the replay arrows.
  EXPECT_EQ(pane->findChild<QPushButton*>("replayOnboarding"), nullptr);
  pane->performSignOut();
  // The user is cleared by work that comes through the clock, so the wait has to keep running it.
  ASSERT_TRUE(test::runUntil(clock, [&] { return !app.state->user(); }));
  EXPECT_FALSE(app.state->isAuthenticated());
  // Asked right after the local sign-out, with the server still up, so a false answer means that
  // the logout had reached the server by then.
  EXPECT_FALSE(tokenWorks(token)) << "the server ended the session";
}

TEST_F(AccountPageAgainstServer, SignOutWithTheServerDownStillSignsOut) {
  ASSERT_FALSE(signUp("bo@example.com").empty());
  // Stops the server after the sign-up, so the logout request has nobody to answer it. The local
  // session must end all the same, or a user without a network could not sign out.
  backend.reset();
  auto pane = makePane(SettingsCategory::account);
  pane->performSignOut();
  ASSERT_TRUE(test::runUntil(clock, [&] { return !app.state->user(); }));
}

TEST_F(AccountPageAgainstServer, DeletionNeedsTheWordThenDeletesAndCloses) {
  ASSERT_FALSE(signUp("cy@example.com").empty());
  int dismissed = 0;
  auto pane = makePane(SettingsCategory::account, [&] { ++dismissed; });
  pane->resize(900, 700);
  pane->show();
  // Lets the layout run, as the note has no real width or height before that.
  QApplication::processEvents();
  // The note under the button shows whole, at the card's width.
  auto* note = pane->findChild<QLabel*>("deleteAccountNote");
  ASSERT_NE(note, nullptr);
  EXPECT_GE(note->height(), note->heightForWidth(note->width()));
  // The pane is 900 wide. A note squeezed into a narrow column would pass the height check by
  // wrapping more, so its width is checked as well.
  EXPECT_GT(note->width(), 600);
  pane->findChild<QPushButton*>("deleteAccount")->click();
  ASSERT_NE(pane->deleteAccountSheet(), nullptr);

  pane->setDeleteConfirmationText("de lete");
  // Called directly, past the sheet's disabled button, so it is the pane's own check of the word
  // that is tested here.
  pane->confirmAccountDeletion();
  settle();
  EXPECT_EQ(pane->state().deleteAccountError, "Type delete to confirm.");
  EXPECT_FALSE(pane->state().isDeletingAccount);
  // The login still succeeds, so the account exists: the refusal happened before any request was
  // sent.
  EXPECT_TRUE(logsIn("cy@example.com")) << "nothing was sent";

  pane->setDeleteConfirmationText("  Delete\n");
  pane->confirmAccountDeletion();
  // No clock work has run since the call, so the flag is set and the earlier error cleared at
  // once, before the server can answer.
  EXPECT_TRUE(pane->state().isDeletingAccount);
  EXPECT_EQ(pane->state().deleteAccountError, "");
  // The typed word is right, so what disables the button now is the deletion in progress.
  EXPECT_FALSE(pane->deleteAccountSheet()->deleteButton()->isEnabled());
  // The dismissal comes at the end of a successful deletion. Waiting for a count of exactly one
  // lets the local sign-out and the server's side be checked straight after.
  ASSERT_TRUE(test::runUntil(clock, [&] { return dismissed == 1; }));
  EXPECT_FALSE(app.state->user());
  EXPECT_FALSE(logsIn("cy@example.com"));
}

TEST_F(AccountPageAgainstServer, AFailedDeletionShowsItsTextAndCancelClearsIt) {
  ASSERT_FALSE(signUp("di@example.com").empty());
  backend.reset();
  auto pane = makePane(SettingsCategory::account);
  pane->show();
  pane->setShowDeleteAccountConfirmation(true);
  pane->setDeleteConfirmationText("delete");
  pane->confirmAccountDeletion();
  // The flag is raised inside confirmAccountDeletion, so this wait cannot be met before the
  // failure has come back.
  ASSERT_TRUE(test::runUntil(clock, [&] { return !pane->state().isDeletingAccount; }));
  EXPECT_FALSE(pane->state().deleteAccountError.empty());
  EXPECT_TRUE(app.state->user()) << "still signed in";
  EXPECT_TRUE(pane->deleteAccountSheet()->errorLine()->isVisible());
  // The word is still in the field, so the user can try again without typing it a second time.
  EXPECT_TRUE(pane->deleteAccountSheet()->deleteButton()->isEnabled());
  // Cancelling resets the word, the error and the open flag together, so a sheet opened later does
  // not start with the word already typed.
  pane->cancelAccountDeletion();
  EXPECT_EQ(pane->state().deleteConfirmationText, "");
  EXPECT_EQ(pane->state().deleteAccountError, "");
  EXPECT_FALSE(pane->state().showDeleteAccountConfirmation);
}

TEST_F(SettingsPagesTest, ProfilePhotoIsSquaredRefusedOverTheCapsAndRemoved) {
  const auto photo = app.dir / "wide.png";
  // Four times as wide as high and larger than the stored size, so the picture has to be both
  // squared and scaled down: 4000 by 1000 ends as 512 by 512.
  QImage wide(4000, 1000, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  ASSERT_TRUE(wide.save(QString::fromStdString(photo.string()), "PNG"));
  auto pane = makePane(SettingsCategory::general);
  // Nobody is signed in in this test, so the page shows its general wording in place of a name.
  EXPECT_EQ(pane->findChild<QLabel*>("accountName")->text(), "Your account");
  // Set after the pane was built; the chooser callback reads it when chooseProfilePhoto asks.
  chosenPhoto = photo.string();
  pane->chooseProfilePhoto();
  auto stored = app.settings->bytes("userProfileImage");
  ASSERT_TRUE(stored);
  QImage square;
  // Naming the format makes the load fail if the stored bytes are anything but a PNG.
  ASSERT_TRUE(square.loadFromData(stored->data.data(), int(stored->data.size()), "PNG"));
  EXPECT_EQ(square.size(), QSize(512, 512));
  ASSERT_TRUE(app.state->profileImage());

  // Larger than the decoder takes: refused before it is read.
  const auto huge = app.dir / "huge.png";
  std::filesystem::copy_file(photo, huge);
  // The file begins with the bytes the pane has just accepted, and its size is set one byte over
  // the cap, so the size is the reason for the refusal.
  std::filesystem::resize_file(huge, ProfileImageCodec::maxBytes + 1);
  EXPECT_FALSE(pane->useProfilePhotoFile(huge.string()));
  // A refused file leaves the earlier photo in the settings byte for byte.
  EXPECT_EQ(app.settings->bytes("userProfileImage")->data, stored->data);

  pane->removeProfilePhoto();
  // The key itself is gone, not stored as an empty value, and the live state drops the picture
  // along with it.
  EXPECT_FALSE(app.settings->bytes("userProfileImage"));
  EXPECT_FALSE(app.state->profileImage());
}

// The avatar without a photo shows the first letter of the name, whole, whatever its bytes.
TEST_F(SettingsPagesTest, TheAvatarShowsTheFirstLetterOfANameBeyondAscii) {
  // Makes a user whose e-mail begins with "a" unless a case gives another, so an initial wrongly
  // taken from the address would show up as "A".
  auto named = [](std::optional<std::string> name, std::string email = "ann@example.com") {
    User user;
    user.id = 4, user.email = std::move(email), user.name = std::move(name);
    return std::optional(user);
  };
  // The initial is the first whole character as a reader sees it, upper-cased. An "e" followed by
  // a combining accent is two code points but one letter, so both are kept. A missing name falls
  // back to the e-mail, and a missing user to "U".
  const struct {
    std::optional<User> user;
    const char* initial;
  } cases[] = {
      {named("\u00C9mile Zola"), "\u00C9"},
      {named("\u0141ukasz Nowak"), "\u0141"},
      {named("\u00EFda"), "\u00CF"},     // lower case, upper-cased
      {named("e\u0301mile"), "E\u0301"}, // a letter and its combining accent
      {named("\u5F20\u4F1F"), "\u5F20"}, // three bytes
      {named(std::nullopt, "\u00F8ystein@example.com"), "\u00D8"}, // no name: the e-mail
      {named("ada lovelace"), "A"},
      {std::nullopt, "U"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SettingsView::avatarInitial(c.user).toStdString(), c.initial)
        << (c.user && c.user->name ? *c.user->name : "-");

  // Two names whose first letters share their first byte draw different avatars.
  auto avatar = [&](const std::string& name) {
    // The pane is built after the session is established, so its avatar is drawn for this name
    // from the start.
    app.state->establishSession(*named(name));
    auto pane = makePane(SettingsCategory::general);
    auto* face = pane->findChild<QPushButton*>("profilePhotoButton");
    EXPECT_NE(face, nullptr);
    // If the button were missing both times, two null images would be equal and the comparison
    // below would fail as well.
    return face ? face->grab().toImage() : QImage();
  };
  // The letters are C3 89 and C3 8C in UTF-8. Cutting after one byte would leave the same broken
  // character for both, and the two pictures would match.
  EXPECT_NE(avatar("\u00C9mile"), avatar("\u00CCnigo")); // both begin with the byte 0xC3
}

TEST_F(SettingsPagesTest, PlacementCardsFollowTheStoredValueAndTheNotch) {
  struct PlacementCase {
    std::optional<std::string> stored;
    bool notch;
    DictationPlacement selected;
  };
  // Four stored values, each with and without a notch. The pill is selected when it is stored or
  // when the screen has no notch; anything else, an unknown or absent value included, selects the
  // notch.
  const PlacementCase cases[] = {
      {"notch", true, DictationPlacement::notch}, {"pill", true, DictationPlacement::pill},
      {"other", true, DictationPlacement::notch}, {std::nullopt, true, DictationPlacement::notch},
      {"notch", false, DictationPlacement::pill}, {"pill", false, DictationPlacement::pill},
      {"other", false, DictationPlacement::pill}, {std::nullopt, false, DictationPlacement::pill}};
  for (const auto& c : cases) {
    if (c.stored)
      app.settings->set("dictationPlacement", *c.stored);
    else
      app.settings->remove("dictationPlacement");
    // Set before the pane is built, so its cards are made for this kind of screen.
    notch = c.notch;
    auto pane = makePane(SettingsCategory::appearance);
    auto* cards = pane->findChild<DictationPlacementSettingsCards*>();
    ASSERT_NE(cards, nullptr);
    const std::string what = c.stored.value_or("absent") + (c.notch ? "/notch" : "/no notch");
    EXPECT_EQ(cards->card(DictationPlacement::notch)->isSelected(),
              c.selected == DictationPlacement::notch)
        << what;
    EXPECT_EQ(cards->card(DictationPlacement::notch)->isEnabled(), c.notch) << what;
    EXPECT_TRUE(cards->card(DictationPlacement::pill)->isEnabled()) << what;
    EXPECT_EQ(cards->card(DictationPlacement::notch)->findChild<QLabel*>("noNotchNote") != nullptr,
              !c.notch)
        << what;
    // A value such as "other" is shown as the notch or the pill but stays "other" in the settings,
    // and an absent key stays absent. Opening the page must not overwrite a choice it cannot use
    // at the moment.
    EXPECT_EQ(app.settings->string("dictationPlacement"), c.stored) << "reading writes nothing";
    // The desktop has no notch of its own: the card says where the pill shows instead.
    EXPECT_TRUE(cards->card(DictationPlacement::notch)
                    ->accessibleDescription()
                    .contains("top centre of the screen") ||
                !c.notch)
        << what;
  }
  // The last case left the notch off, which disables the notch card. It has to be on again, or the
  // second click below would do nothing.
  notch = true;
  app.settings->remove("dictationPlacement");
  auto pane = makePane(SettingsCategory::appearance);
  auto* cards = pane->findChild<DictationPlacementSettingsCards*>();
  cards->card(DictationPlacement::pill)->click();
  EXPECT_EQ(app.settings->string("dictationPlacement"), "pill");
  EXPECT_TRUE(cards->card(DictationPlacement::pill)->isSelected());
  cards->card(DictationPlacement::notch)->click();
  EXPECT_EQ(app.settings->string("dictationPlacement"), "notch");
}

TEST_F(SettingsPagesTest, PreviewLoopCurveAndItsStillLevel) {
  // The curve starts at its resting level, 0.12, which is also its floor.
  EXPECT_DOUBLE_EQ(PlacementPreviewLoop::levelAt(0), 0.12);
  // Resting for the half cycle where the swell's sine is negative.
  EXPECT_DOUBLE_EQ(PlacementPreviewLoop::levelAt(5.0), 0.12);
  // Samples fourteen seconds in steps of 0.09, fine enough to catch a swell leaving its range. The
  // small allowance at the top covers rounding in the sine.
  for (double t = 0; t < 14; t += 0.09) {
    EXPECT_GE(PlacementPreviewLoop::levelAt(t), 0.12);
    EXPECT_LE(PlacementPreviewLoop::levelAt(t), 0.78 + 1e-9);
  }
  {
    PlacementPreviewLoop loop(DictationPlacement::pill, true, 1.6, *app.settings, clock, clock);
    loop.show(); // reduce motion is on in these tests
    // The still level is 0.4, above the curve's resting 0.12, and the delay of 1.6 seconds plays
    // no part in it.
    EXPECT_DOUBLE_EQ(loop.level(), 0.4);
    EXPECT_FALSE(loop.isRunning());
  }
  // With motion, the loop runs `delay` seconds into the curve on the injected clock.
  ReduceMotion::setReader([] { return false; });
  PlacementPreviewLoop loop(DictationPlacement::pill, true, 1.6, *app.settings, clock, clock);
  loop.resize(320, 200);
  loop.show();
  EXPECT_TRUE(loop.isRunning());
  EXPECT_DOUBLE_EQ(loop.level(), PlacementPreviewLoop::levelAt(1.6));
  // 1.6 seconds of delay and 0.9 of clock time make 2.5 seconds into the curve. step() is called
  // by hand because the injected clock moves without the widget's own timer.
  clock.advanceSeconds(0.9);
  loop.step();
  EXPECT_DOUBLE_EQ(loop.level(), PlacementPreviewLoop::levelAt(2.5));
  loop.hide();
  // A hidden preview must stop, or it would go on redrawing behind other pages.
  EXPECT_FALSE(loop.isRunning());
  // Motion is allowed at this point, so the false in the second place, which marks the card as
  // disabled, is what keeps this preview still.
  PlacementPreviewLoop disabled(DictationPlacement::notch, false, 0, *app.settings, clock, clock);
  disabled.show();
  EXPECT_DOUBLE_EQ(disabled.level(), 0.4) << "a disabled card's preview rests";
  EXPECT_FALSE(disabled.isRunning());
}

TEST_F(SettingsPagesTest, EachCardPreviewsItsOwnPlacementInTheOnboardingScene) {
  // With the notch stored, the pill card is the telling one: a preview that followed the setting
  // would show the notch there too.
  app.settings->set("dictationPlacement", "notch");
  auto pane = makePane(SettingsCategory::appearance);
  auto* cards = pane->findChild<DictationPlacementSettingsCards*>();
  ASSERT_NE(cards, nullptr);
  for (DictationPlacement option : {DictationPlacement::notch, DictationPlacement::pill}) {
    DictationPlacementScene* scene = cards->card(option)->preview()->scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->placement(), option) << "forced, whatever is stored";
    EXPECT_EQ(scene->accessibleName(), DictationPlacementScene::accessibilityLabel(option));
    EXPECT_EQ(scene->zoomScale(), 1.0) << "the camera holds still";
    // The preview keeps eight to five: 320 wide gives 200 high.
    EXPECT_EQ(cards->card(option)->preview()->heightForWidth(320), 200);
  }
  // The scene is live: its take listens on the settings' clock.
  pane->show();
  settle();
  // The scene runs on the manual clock, so without this step its elapsed time would stay at zero
  // however long the test took.
  clock.advanceSeconds(0.25);
  auto* scene = cards->card(DictationPlacement::pill)->preview()->scene();
  EXPECT_EQ(scene->stage(), DictationPlacementStage::live);
  EXPECT_GT(scene->elapsed(), 0.0);
  app.settings->set("dictationPlacement", "pill");
  EXPECT_EQ(cards->card(DictationPlacement::notch)->preview()->scene()->placement(),
            DictationPlacement::notch)
      << "a stored change leaves a forced preview";
}

TEST_F(SettingsPagesTest, ThemeOptionsWriteThePreference) {
  // Each round opens a new pane over the same settings, so it starts from the theme the round
  // before has stored.
  for (const char* raw : {"light", "system", "dark"}) {
    auto pane = makePane(SettingsCategory::appearance);
    auto* option = pane->findChild<QAbstractButton*>(QString("themeOption-") + raw);
    ASSERT_NE(option, nullptr) << raw;
    option->click();
    EXPECT_EQ(app.settings->string("themePreference"), raw);
    // The click must reach the live application state as well as the stored key, or the new theme
    // would wait for the next start.
    EXPECT_EQ(rawValue(app.state->themePreference()), raw);
    settle();
    // Looked up again rather than read from the earlier pointer, since the redraws that settle
    // runs may have replaced the button.
    EXPECT_TRUE(pane->findChild<QAbstractButton*>(QString("themeOption-") + raw)->isChecked());
  }
}

// Searches the current page, so it finds the switch of the section that is open. Tests ask for it
// before each press instead of keeping the pointer, because a redraw can replace the page's
// widgets.
QAbstractButton* pluginSwitch(SettingsView& pane) {
  return pane.page()->findChild<QAbstractButton*>("pluginSwitch");
}

TEST_F(SettingsPagesTest, PluginSwitchesAndExplainersWriteTheirKeys) {
  useManager();
  auto pane = makePane(SettingsCategory::plugins);
  // A new pane opens on the Calendar section, so the first press of the switch belongs to that
  // one.
  EXPECT_EQ(pane->state().pluginSection, "Calendar");
  EXPECT_EQ(pane->page()->findChild<QWidget*>("howItWorks"), nullptr) << "switch off: no explainer";
  pluginSwitch(*pane)->click();
  settle();
  EXPECT_EQ(app.settings->boolValue("calendarPluginEnabled"), true);
  // Collects the row ids in the order the widgets were created. The prefix "integrationRow-" is 15
  // characters long, so mid(15) leaves just the plug-in id.
  std::vector<std::string> rows;
  for (auto* row : pane->page()->findChildren<QFrame*>())
    if (row->objectName().startsWith("integrationRow-"))
      rows.push_back(row->objectName().mid(15).toStdString());
  EXPECT_EQ(rows,
            (std::vector<std::string>{"apple_calendar", "google_calendar", "microsoft_calendar"}));
  ASSERT_NE(pane->page()->findChild<QWidget*>("howItWorks"), nullptr);
  pane->page()->findChild<QPushButton*>("closeHowItWorks")->click();
  settle();
  EXPECT_EQ(app.settings->boolValue("howItWorksCalendarDismissed"), true);
  EXPECT_EQ(pane->page()->findChild<QWidget*>("howItWorks"), nullptr);
  // Closing the calendar explainer does not even write the e-mail key; each section is dismissed
  // on its own.
  EXPECT_FALSE(app.settings->boolean("howItWorksEmailDismissed").has_value());

  pane->setPluginSection("Email");
  pluginSwitch(*pane)->click();
  settle();
  EXPECT_EQ(app.settings->boolValue("emailPluginEnabled"), true);
  EXPECT_NE(pane->page()->findChild<QWidget*>("howItWorks"), nullptr) << "the others stay";
  EXPECT_NE(pane->page()->findChild<QFrame*>("integrationRow-gmail"), nullptr);
  // WhatsApp was registered under messaging, so it has no row among the e-mail plug-ins.
  EXPECT_EQ(pane->page()->findChild<QFrame*>("integrationRow-whatsapp"), nullptr);
  pluginSwitch(*pane)->click();
  settle();
  EXPECT_EQ(app.settings->boolValue("emailPluginEnabled"), false);
  // The e-mail explainer was not dismissed, so it is the switch alone that hides it here.
  EXPECT_EQ(pane->page()->findChild<QWidget*>("howItWorks"), nullptr) << "off hides it";

  // A second pane has just the stored keys to go by, which shows that the dismissal and the switch
  // outlast the first one.
  auto fresh = makePane(SettingsCategory::plugins);
  EXPECT_FALSE(fresh->state().showHowItWorksCalendar);
  EXPECT_TRUE(fresh->state().calendarPluginEnabled);
}

// Which rows show the badge and which the "Set Default" button.
std::pair<std::vector<std::string>, std::vector<std::string>> defaultMarks(SettingsView& pane) {
  std::vector<std::string> badges, buttons;
  for (auto* row : pane.page()->findChildren<QFrame*>()) {
    // QLabel is a QFrame too, so the search also returns plain labels. The name prefix picks out
    // the rows.
    if (!row->objectName().startsWith("integrationRow-"))
      continue;
    const std::string id = row->objectName().mid(15).toStdString();
    if (row->findChild<QLabel*>("defaultBadge"))
      badges.push_back(id);
    if (row->findChild<QPushButton*>("setDefault"))
      buttons.push_back(id);
  }
  // Both lists keep the order of the rows. An unconnected plug-in appears in neither, the default
  // one in the first and other connected ones in the second.
  return {badges, buttons};
}

TEST_F(SettingsPagesTest, DefaultBadgeMovesWithConnectSetDefaultAndDisconnect) {
  useManager();
  app.settings->set("calendarPluginEnabled", true);
  // Stored so that the last check can show that changing the default calendar leaves the default
  // mail plug-in alone.
  app.settings->set("defaultEmailPlugin", "gmail");
  app.settings->set("defaultCalendarPlugin", "google_calendar"); // not connected: no badge
  auto pane = makePane(SettingsCategory::plugins);
  using Ids = std::vector<std::string>;
  EXPECT_EQ(defaultMarks(*pane), std::make_pair(Ids{}, Ids{}));
  // Presses a row's connection switch and lets the result reach the page. The row is found anew
  // each time, as settle may have redrawn it.
  auto flip = [&](const char* id) {
    pane->page()
        ->findChild<QFrame*>(QString("integrationRow-") + id)
        ->findChild<QAbstractButton*>("connectionSwitch")
        ->click();
    settle();
  };
  flip("apple_calendar"); // the only connected calendar becomes the default
  EXPECT_EQ(defaultMarks(*pane), std::make_pair(Ids{"apple_calendar"}, Ids{}));
  flip("microsoft_calendar");
  // The second calendar to connect does not take the default over; it gets the button for that
  // instead.
  EXPECT_EQ(defaultMarks(*pane), std::make_pair(Ids{"apple_calendar"}, Ids{"microsoft_calendar"}));
  pane->page()
      ->findChild<QFrame*>("integrationRow-microsoft_calendar")
      ->findChild<QPushButton*>("setDefault")
      ->click();
  settle();
  EXPECT_EQ(app.settings->string("defaultCalendarPlugin"), "microsoft_calendar");
  EXPECT_EQ(defaultMarks(*pane), std::make_pair(Ids{"microsoft_calendar"}, Ids{"apple_calendar"}));
  flip("microsoft_calendar"); // disconnecting the default empties its key
  EXPECT_EQ(app.settings->string("defaultCalendarPlugin"), "");
  // The calendar still connected is not promoted by itself. The key stays empty, and its row
  // offers the button.
  EXPECT_EQ(defaultMarks(*pane), std::make_pair(Ids{}, Ids{"apple_calendar"}));
  app.settings->set("defaultCalendarPlugin", "google_calendar");
  // The key was written past the page, so the page is told to draw itself again before the marks
  // are read.
  pane->refreshPage();
  EXPECT_EQ(defaultMarks(*pane), std::make_pair(Ids{}, Ids{"apple_calendar"}))
      << "a stored default of an unconnected plugin shows no badge";
  EXPECT_EQ(app.settings->string("defaultEmailPlugin"), "gmail") << "calendar rows leave mail";
}

TEST_F(SettingsPagesTest, ContactsCountShowsOnceTheAddressBooksAnswer) {
  for (int i = 0; i < 3; ++i)
    book->contacts.push_back(
        {"id" + std::to_string(i), "Name" + std::to_string(i), "", {}, {}, "", std::nullopt});
  // The three contacts are already in the book, so it is the failing answer, not an empty book,
  // that keeps the switch off.
  book->reachable = false;
  auto pane = makePane(SettingsCategory::plugins);
  pane->setPluginSection("Contacts");
  EXPECT_FALSE(pane->state().contactsLocalEnabled);
  pluginSwitch(*pane)->click();
  settle();
  EXPECT_FALSE(pane->state().contactsLocalEnabled) << "none reachable keeps it off";
  book->reachable = true;
  // The refused press left the switch off, so this one turns it on again and asks the book a
  // second time.
  pluginSwitch(*pane)->click();
  settle();
  EXPECT_TRUE(pane->state().contactsLocalEnabled);
  auto* count = pane->page()->findChild<QLabel*>("contactsCount");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), "3 contacts available");
}

// The Contacts card over the desktop's own address books: a private Evolution Data Server on a
// session bus of its own. The bus and HOME must be in place before anything in the process
// reaches D-Bus, so these run only as the first thing in their process (ctest runs each test
// alone), with Qt offscreen.
class SettingsContactsOnDesktopTest : public SettingsPagesTest {
protected:
  // Leaves the base set-up out on purpose: that would start Qt, and with it D-Bus, before the test
  // has chosen its bus. Each test calls startPages once the environment is ready. A skip here also
  // skips the test body.
  void SetUp() override {
    if (QCoreApplication::instance())
      GTEST_SKIP() << "needs a process of its own (ctest runs each test alone)";
    if (const auto missing = testing::PrivateEds::missingPrograms(); !missing.empty())
      GTEST_SKIP() << "Evolution Data Server is " << missing;
  }
  // Qt offscreen, once the bus is chosen; then the pages' own set-up.
  void startPages() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication refers to argc and argv for as long as it lives, so they are static, and the
    // application itself is not deleted.
    static int argc = 1;
    static char name[] = "orvindle-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
    // Runs after the application exists, so pagesOnPrivateDisplay finds it and starts no X server.
    SettingsPagesTest::SetUp();
    // In place before a pane is built, as the Contacts card takes its service from here instead of
    // the scripted book.
    desktopContacts = std::make_unique<ContactsService>(
        std::make_shared<EdsContactsSource>(std::chrono::seconds(5)));
  }
  // The Contacts card of the Plug-ins page.
  std::unique_ptr<SettingsView> contactsCard() {
    auto pane = makePane(SettingsCategory::plugins);
    pane->setPluginSection("Contacts");
    settle();
    return pane;
  }
  // Null while the card is switched off, and the tests read that as the count being hidden.
  static QLabel* countLabel(SettingsView& pane) {
    return pane.page()->findChild<QLabel*>("contactsCount");
  }

  testing::PrivateEds eds;
};

TEST_F(SettingsContactsOnDesktopTest, AnAddressBookOfThreeShowsItsCount) {
  // start and addContacts answer with an error text, so an empty string means success. Both come
  // before startPages, so the bus and the contacts are there when Qt and the card first ask.
  const auto started = eds.start();
  ASSERT_TRUE(started.empty()) << started;
  // The third card has no structured name, just a display name and an address, and still counts
  // towards the three.
  const auto added = testing::PrivateEds::addContacts(
      {"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Sam;;;\r\nFN:Sam Lee\r\nEND:VCARD\r\n",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ames;Alice;;;\r\nFN:Alice Ames\r\nEND:VCARD\r\n",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:No Name\r\nEMAIL:x@example.test\r\nEND:VCARD\r\n"});
  ASSERT_TRUE(added.empty()) << added;
  startPages();
  // The address books answer: the card opens switched on, with the count.
  auto pane = contactsCard();
  EXPECT_TRUE(pane->state().contactsLocalEnabled);
  ASSERT_NE(countLabel(*pane), nullptr);
  EXPECT_EQ(countLabel(*pane)->text(), "3 contacts available");
  // Off stops using them here; on again asks them again.
  pluginSwitch(*pane)->click();
  settle();
  EXPECT_FALSE(pane->state().contactsLocalEnabled);
  EXPECT_EQ(countLabel(*pane), nullptr);
  pluginSwitch(*pane)->click();
  settle();
  EXPECT_TRUE(pane->state().contactsLocalEnabled);
  // The pane's switch and the service's own access flag have to agree once the books have
  // answered.
  EXPECT_TRUE(desktopContacts->hasAccess.get());
  ASSERT_NE(countLabel(*pane), nullptr);
  EXPECT_EQ(countLabel(*pane)->text(), "3 contacts available");
}

TEST_F(SettingsContactsOnDesktopTest, NoReachableAddressBookKeepsTheSwitchOff) {
  // No session bus answers: the source registry cannot be reached.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orv-no-bus", 1);
  ::unsetenv("DISPLAY"); // no bus autolaunched for the display either
  // Comes after the two changes to the environment, because a connection made earlier would keep
  // the bus it found.
  startPages();
  auto pane = contactsCard();
  EXPECT_FALSE(pane->state().contactsLocalEnabled);
  // Pressing the switch asks the address books again. With no bus to reach them by, the switch
  // goes back to off and no count appears.
  pluginSwitch(*pane)->click();
  settle();
  EXPECT_FALSE(pane->state().contactsLocalEnabled);
  EXPECT_FALSE(desktopContacts->hasAccess.get());
  EXPECT_EQ(countLabel(*pane), nullptr);
}

// Every symbol these pages name is one we draw: a name without an outline would show as a dot.
TEST_F(SettingsPagesTest, EverySymbolOfTheAccountGeneralAndPlugInPagesHasAnOutline) {
  useManager();
  // Brings the replay controls onto the pages, since they are hidden without this key.
  app.settings->set("enableReplayOnboarding", true);
  // With a section switched off its rows and explainer are missing, and their symbols would go
  // unchecked.
  for (const char* key : {"calendarPluginEnabled", "emailPluginEnabled"})
    app.settings->set(key, true);
  std::vector<std::pair<SettingsCategory, std::string>> pages{
      {SettingsCategory::account, ""},
      {SettingsCategory::general, ""},
      {SettingsCategory::plugins, "Calendar"},
      {SettingsCategory::plugins, "Email"},
      {SettingsCategory::plugins, "Contacts"}};
  // A set, since the same symbol can appear on several pages and one check of its outline is
  // enough.
  std::set<std::string> seen;
  for (const auto& [category, section] : pages) {
    auto pane = makePane(category);
    if (!section.empty())
      pane->setPluginSection(section);
    settle();
    // The pages draw symbols through two widget classes, so both are gathered. The panes need not
    // be shown for their children to be found.
    for (auto* glyph : pane->page()->findChildren<SettingsGlyph*>())
      seen.insert(glyph->name());
    for (auto* symbol : pane->page()->findChildren<SettingsSymbol*>())
      seen.insert(symbol->name());
  }
  // The sign-out door, the replay arrows and play mark, the explainers' steps and info mark.
  for (const char* expected : {"rectangle.portrait.and.arrow.right", "arrow.counterclockwise",
                               "arrow.counterclockwise.circle", "play.fill", "info.circle.fill",
                               "sparkles", "envelope.badge", "person.crop.circle.badge.plus"})
    EXPECT_TRUE(seen.count(expected)) << expected << " is not on the pages";
  // The names expected above also guard this loop, which would pass without checking anything if
  // no symbols had been gathered.
  for (const auto& name : seen)
    EXPECT_TRUE(SymbolGlyph::isKnown(name)) << name << " would be drawn as a dot";
}

TEST_F(SettingsPagesTest, TheFourPagesDrawOnThePrivateDisplay) {
  // SetUp has already tried to start the server, so this call mostly reports the platform. It is
  // false when an earlier test in the process created an application on another one.
  if (!pagesOnPrivateDisplay())
    GTEST_SKIP() << "needs the private X server (ctest runs each test alone)";
  useManager();
  app.settings->set("calendarPluginEnabled", true);
  for (auto [category, name] : {std::pair{SettingsCategory::account, "settings-account"},
                                {SettingsCategory::general, "settings-general-photo"},
                                {SettingsCategory::appearance, "settings-appearance"},
                                {SettingsCategory::plugins, "settings-plugins"}}) {
    auto pane = makePane(category);
    pane->show();
    // Queued work and redraws are finished before the picture is taken. Motion is reduced in this
    // fixture, so the previews on the appearance page hold still for it.
    settle();
    EXPECT_TRUE(testing::rendersSomething(*pane, name)) << name;
  }
}

} // namespace
} // namespace orv
