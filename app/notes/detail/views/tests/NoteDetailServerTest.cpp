// The note screen under a private X server, saving to a real orvindle-server child: an edit is
// saved and is there when the notes are fetched again, and the shown note is drawn.
#include "app/notes/detail/views/NoteDetailView.h"

#include "app/backend/AuthResponse.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/NotesResponse.h"
#include "app/backend/NotesService.h"
#include "app/backend/SignupRequest.h"
#include "app/design/views/DesktopAppearance.h"
#include "app/meetings/actions/ActionsService.h"
#include "app/meetings/followups/FollowUpTabsModel.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "app/notes/detail/NoteExportFolder.h"
#include "app/notes/detail/NoteLeaveSaves.h"
#include "app/notes/views/MeetingDocumentPage.h"
#include "app/notes/views/MeetingPeopleChips.h"
#include "app/notes/views/MeetingRenameTip.h"
#include "app/notes/views/MeetingSpeakerName.h"
#include "app/testkit/TestAppState.h"
#include "app/testkit/WidgetScreenshot.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "base/testing/PrivateXServer.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "server/ServerConfig.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <csignal>
#include <future>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

// A private X server for the program's tests: one that picks its own free display, so that
// another program's test starting its own at the same moment never takes it.
QApplication* privateDisplayApp() {
  // The lambda runs on the first call and its result is kept, a null one too. Both tests therefore
  // share one application, or both skip.
  static QApplication* app = []() -> QApplication* {
    // Qt allows one application object in a process, so an existing one cannot be swapped for
    // another on a different platform.
    if (QCoreApplication::instance())
      return nullptr; // another test of this process made an offscreen one
    // Never dropped: it ends with the thread that started it, at the program's end.
    auto* server = new testing::PrivateXServer("1280x800x24");
    // An empty display name means that the X server did not come up. The variables below have to
    // be set before the QApplication is made, because its constructor picks the platform plugin
    // and connects to the display.
    if (server->display().empty())
      return nullptr;
    ::setenv("DISPLAY", server->display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static and not locals of the lambda.
    static int argc = 1;
    static char argv0[] = "note-detail-server-test";
    static char* argv[] = {argv0, nullptr};
    return new QApplication(argc, argv);
  }();
  return app;
}

// Turns a call that reports through a completion into one that returns its outcome. It blocks the
// calling thread without running the clock or Qt's events, so the completion must arrive on
// another thread or before start returns. One that waited for clock.runPending() would hang the
// test.
template <class T> Outcome<T> await(const std::function<void(APIClient::Completion<T>)>& start) {
  // A std::promise can only be moved, while a std::function needs a copyable callable. The shared
  // pointer makes the lambda copyable and keeps the promise alive until the answer comes. The
  // completion may run once: a second set_value would throw.
  auto promise = std::make_shared<std::promise<Outcome<T>>>();
  start([promise](Outcome<T> r) { promise->set_value(std::move(r)); });
  return promise->get_future().get();
}

// Signs up, creates a note over HTTP, edits it in the shown view, waits for the autosave and then
// asks the server for the list. The last step goes past the model and the cache, so it proves what
// was stored and not what the screen remembers.
TEST(NoteDetailServerTest, AnEditIsSavedAndSurvivesANotesReload) {
  if (!privateDisplayApp())
    GTEST_SKIP() << "Xvfb did not start, or not alone in its process";
  // Declared before the child process, so it is destroyed after it: the database file lies in this
  // folder while the server runs.
  test::TempFolder folder;
  // Port 0 leaves the choice of a free port to the system, so that servers of other tests running
  // at the same time do not collide. waitForPort then gives the number that goes into the base
  // URL.
  test::ServerProcess child({"--port", "0", "--db", (folder.path() / "db.sqlite3").string(),
                             "--argon2-ops", "1", "--argon2-mem", "8192"},
                            folder.path());
  auto port = child.waitForPort();
  ASSERT_TRUE(port) << child.output();

  // Time on this clock moves when the test advances it, so the delays of the load and the autosave
  // take no real waiting.
  ManualClock clock;
  testing::TestAppState app{clock, "orv-note-detail-edit"};
  WorkerPool pool{2};
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.test"};
  APIClient::Configuration config;
  config.baseURL = "http://127.0.0.1:" + std::to_string(*port) + ServerConfig::basePath;
  APIClient api(config, keychain, pool, clock);

  auto auth = await<AuthResponse>([&](auto done) {
    api.post<AuthResponse>("/api/auth/signup",
                           SignupRequest{"pat@example.com", "Passw0rd", std::string("Pat"), true},
                           done, false);
  });
  ASSERT_TRUE(auth.ok()) << APIClient::describe(auth.error());
  // The token exists only after the signup. It is stored in the keychain that the client was
  // given, before the first call to /api/notes.
  keychain.save(auth.value().token, KeychainManager::tokenKey);
  CreateNoteRequest create;
  create.title = "Groceries";
  create.transcript = "buy milk and eggs";
  create.enhancedText = "Buy milk and eggs.";
  auto created =
      await<NoteResponse>([&](auto done) { api.post<NoteResponse>("/api/notes", create, done); });
  ASSERT_TRUE(created.ok()) << APIClient::describe(created.error());

  SecretStoreCacheKey cacheKey{secrets, "com.orvindle.test.cache", "notesCacheEncryptionKey"};
  NotesCacheManager cache{folder.path() / "cache", cacheKey};
  SettingsStore defaults{folder.path() / "settings.json"};
  NotesService notes{api};
  ActionsService actions{api};
  // Filled by the model's callback below, which makes it possible to count how often a changed
  // note is handed out.
  std::vector<Note> replaced;
  NoteLeaveSaves leaveSaves({api, cache, clock, [](const Note&) {}, [](const std::string&) {}});
  FollowUpTabsModel tabs{[](const MeetingAction&) { return MeetingActionRunner::Draft{}; }};
  NoteExportFolder exportFolder{folder.path()};
  auto model = std::make_unique<NoteDetailModel>(
      created.value().note, [] {},
      NoteDetailModel::Dependencies{api,
                                    notes,
                                    actions,
                                    cache,
                                    *app.state,
                                    defaults,
                                    tabs,
                                    leaveSaves,
                                    clock,
                                    pool,
                                    nullptr,
                                    {},
                                    [&](const Note& n) { replaced.push_back(n); },
                                    {},
                                    {}});
  // The model moves into the view two steps further on. This plain pointer stays valid until the
  // view is reset at the end of the test.
  NoteDetailModel* m = model.get();
  NoteDetailView::Environment env;
  env.exportFolder = &exportFolder;
  auto view = std::make_unique<NoteDetailView>(std::move(model), tabs, env);
  view->resize(1100, 760);
  view->show();
  QApplication::processEvents();
  // The initial load is timed by the clock. It is let through before the edit, so that the text
  // typed next meets a screen that has finished opening.
  clock.advanceSeconds(NoteDetailModel::initialLoadTime);

  // Replaces the whole text as one change, which starts a single autosave delay.
  view->bodyEditor()->setPlainText("Buy oat milk and eggs.");
  clock.advanceSeconds(2);
  // The delay has passed on the manual clock, but the HTTP round trip takes real time. Each round
  // runs what was posted to the clock and to Qt, then sleeps 5 ms; 2000 rounds give up after ten
  // seconds or a little more, and the assertion below then reports the status.
  for (int i = 0; i < 2000 && m->autoSaveStatus() != NoteDetailModel::AutoSaveStatus::saved; ++i) {
    clock.runPending();
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(m->autoSaveStatus(), NoteDetailModel::AutoSaveStatus::saved);
  // One edit leads to one hand-over of the note; a second would mean that the save was reported
  // twice or repeated.
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].enhancedText, "Buy oat milk and eggs.");

  auto listed =
      await<NotesResponse>([&](auto done) { api.get<NotesResponse>("/api/notes", done); });
  ASSERT_TRUE(listed.ok());
  // The account is new and one note was created, so a second entry would mean that the edit was
  // stored as a new note.
  ASSERT_EQ(listed.value().notes.size(), 1u);
  EXPECT_EQ(listed.value().notes[0].enhancedText, "Buy oat milk and eggs.");
  // The title was never touched and has to come through a save of the body unchanged.
  EXPECT_EQ(listed.value().notes[0].title, "Groceries");

  EXPECT_TRUE(testing::rendersSomething(*view, "note-detail-xvfb"));
  // Destroys the view and the model it owns while the services, the cache and the clock that the
  // model refers to still exist.
  view.reset();
}

// Follows a meeting note through a speaker's rename by mouse and keyboard. Afterwards the same
// text has to be found in four places: on the server, in the application's notes, in the model's
// note and in its edit text.
TEST(NoteDetailServerTest, AMeetingNoteOpensOnItsPageAndARenameSurvivesANotesReload) {
  using Side = MeetingParagraph::Side;
  if (!privateDisplayApp())
    GTEST_SKIP() << "Xvfb did not start, or not alone in its process";
  ManualClock clock;
  testing::TestAppState app{clock, "orv-note-detail-server"};
  test::TempFolder folder;
  test::ServerProcess child({"--port", "0", "--db", (folder.path() / "db.sqlite3").string(),
                             "--argon2-ops", "1", "--argon2-mem", "8192"},
                            folder.path());
  auto port = child.waitForPort();
  ASSERT_TRUE(port) << child.output();

  WorkerPool pool{2};
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.test"};
  APIClient::Configuration config;
  config.baseURL = "http://127.0.0.1:" + std::to_string(*port) + ServerConfig::basePath;
  APIClient api(config, keychain, pool, clock);

  auto auth = await<AuthResponse>([&](auto done) {
    api.post<AuthResponse>(
        "/api/auth/signup",
        SignupRequest{"ada@example.com", "Passw0rd", std::string("Ada Lovelace"), true}, done,
        false);
  });
  ASSERT_TRUE(auth.ok()) << APIClient::describe(auth.error());
  keychain.save(auth.value().token, KeychainManager::tokenKey);
  // The signed-in user has to be in the state before the view opens: the speaker "You" is shown
  // under the first name, so "Ada Lovelace" becomes "Ada" on the chip.
  app.state->establishSession(auth.value().user);
  // The workflow type "meeting" brings up the meeting page instead of the editor. The transcript
  // has one paragraph per turn, with time, icon, speaker and words, and blank lines between them;
  // "Them" speaks twice, so a rename has two places to change.
  CreateNoteRequest create;
  create.title = "Budget check-in";
  create.workflowType = "meeting";
  create.durationSeconds = 150;
  create.transcript = "[00:01] 👥 Them: Hi, thanks for joining.\n\n"
                      "[00:04] 🙋 You: Happy to. Shall we start with the budget?\n\n"
                      "[00:09] 👥 Them: Yes, the numbers came in this morning.";
  auto created =
      await<NoteResponse>([&](auto done) { api.post<NoteResponse>("/api/notes", create, done); });
  ASSERT_TRUE(created.ok()) << APIClient::describe(created.error());
  const Note note = created.value().note;
  // Puts the note into the application's list, so that the model's callback has an entry to
  // replace and the list can be compared at the end.
  app.state->setNotes({note});

  SettingsStore defaults{folder.path() / "settings.json"};
  NotesService notes{api};
  ActionsService actions{api};
  NoteLeaveSaves leaveSaves(
      {api, *app.cache, clock, [](const Note&) {}, [](const std::string&) {}});
  FollowUpTabsModel tabs{[](const MeetingAction&) { return MeetingActionRunner::Draft{}; }};
  NoteExportFolder exportFolder{folder.path()};
  auto model = std::make_unique<NoteDetailModel>(
      note, [] {},
      NoteDetailModel::Dependencies{api,
                                    notes,
                                    actions,
                                    *app.cache,
                                    *app.state,
                                    defaults,
                                    tabs,
                                    leaveSaves,
                                    clock,
                                    pool,
                                    nullptr,
                                    {},
                                    [&](const Note& n) { app.state->replaceNote(n); },
                                    {},
                                    {}});
  NoteDetailModel* m = model.get();
  NoteDetailView::Environment env;
  env.exportFolder = &exportFolder;
  // The application's appearance, as the running application sets it: the detail's rows read
  // the palette and the page its named colours, and both agree.
  DesktopAppearance appearance;
  // Applied before the view is built, so its widgets take the dark colours from the start.
  appearance.apply(ThemePreference::dark);
  auto view = std::make_unique<NoteDetailView>(std::move(model), tabs, env);
  view->resize(1100, 760);
  view->show();
  // Waits for work that crosses threads and says whether the condition came true within 2000
  // rounds. The condition is tested after the clock and Qt have run, so it sees the newest state,
  // and before the sleep, so success costs no extra wait.
  auto pump = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
      clock.runPending();
      QApplication::processEvents();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  // Has to come before the wait: pump does not advance the clock, so the timed initial load would
  // otherwise not start.
  clock.advanceSeconds(NoteDetailModel::initialLoadTime);
  ASSERT_TRUE(pump([&] { return m->meetingParts().has_value() && view->isVisible(); }));
  MeetingDocumentPage* page = view->meetingPage();
  ASSERT_EQ(view->currentPage(), page);
  EXPECT_EQ(page->chips()->name(Side::you)->shownText(), "Ada");
  EXPECT_TRUE(testing::rendersSomething(*view, "note-detail-meeting-xvfb"));

  // The click turns the name into an edit field. editingLabel() gives that label, and null here
  // would mean that the click did not start a rename.
  QTest::mouseClick(page->chips()->namePrompt(Side::them), Qt::LeftButton);
  MeetingSpeakerName* label = page->editingLabel();
  ASSERT_NE(label, nullptr);
  QTest::keyClicks(label->field(), "Maren Olsen");
  QTest::keyClick(label->field(), Qt::Key_Return);
  // Return starts both a save and a new parse of the text. Waiting for one alone could read the
  // page or the model halfway through.
  ASSERT_TRUE(pump(
      [&] { return !m->meetingDocument().isSavingRename() && !m->meetingDocument().isParsing(); }));
  EXPECT_FALSE(view->errorAlert());
  EXPECT_EQ(page->chips()->name(Side::them)->shownText(), "Maren Olsen");
  EXPECT_NE(m->editText().find("[00:09] 👥 Maren Olsen: Yes"), std::string::npos) << m->editText();
  // The rename saves itself, so the model must not count it as an edit still waiting for the
  // autosave.
  EXPECT_FALSE(m->hasChanges());

  auto listed =
      await<NotesResponse>([&](auto done) { api.get<NotesResponse>("/api/notes", done); });
  ASSERT_TRUE(listed.ok());
  ASSERT_EQ(listed.value().notes.size(), 1u);
  // A note without enhanced text gives an empty string here, so the search below fails with a
  // message instead of an exception.
  const std::string saved = listed.value().notes[0].enhancedText.value_or("");
  EXPECT_NE(saved.find("[00:01] 👥 Maren Olsen: Hi, thanks for joining."), std::string::npos)
      << saved;
  EXPECT_EQ(listed.value().notes[0].transcript, create.transcript) << "the raw words stay";
  // The list, the model's note and its edit text are compared with the server's copy, so a rename
  // that reached only some of them is noticed.
  EXPECT_EQ(app.state->notes().front().enhancedText, saved);
  EXPECT_EQ(m->note().enhancedText, saved);
  EXPECT_EQ(m->editText(), saved);
  EXPECT_TRUE(testing::rendersSomething(*view, "note-detail-meeting-renamed-xvfb"));
  view.reset();
}

} // namespace
} // namespace orv
