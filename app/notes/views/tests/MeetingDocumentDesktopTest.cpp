// The meeting page on a private X server against a real orvindle-server: a signed-in user
// renames a speaker in place, the name survives a reload of the notes list and is in the
// cached list, and both transcript tabs draw something.
#include "app/notes/views/MeetingDocumentPage.h"

#include "app/backend/APIClient.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/NotesResponse.h"
#include "app/backend/SignupRequest.h"
#include "app/notes/views/MeetingPeopleChips.h"
#include "app/notes/views/MeetingSpeakerName.h"
#include "app/testkit/TestAppState.h"
#include "app/testkit/WidgetScreenshot.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "base/tests/RunUntil.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "server/tests/ServerProcess.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <future>

namespace orv {
namespace {

using Side = MeetingParagraph::Side;

// Starts an asynchronous call and blocks the calling thread until its result arrives. The callback
// has to come from another thread, because neither the clock nor the Qt event loop runs while
// get() waits. The promise is shared, so every copy of the callback refers to the same one and it
// lives until the last copy is gone.
template <class T, class Start> Outcome<T> await(Start start) {
  auto promise = std::make_shared<std::promise<Outcome<T>>>();
  auto future = promise->get_future();
  start([promise](Outcome<T> r) { promise->set_value(std::move(r)); });
  return future.get();
}

TEST(MeetingDocumentDesktopTest, ARenameSurvivesAReloadAndBothTabsDraw) {
  testing::XvfbSession::ensure();
  ManualClock clock;
  testing::TestAppState app{clock, "orv-meeting-desktop"};
  const auto folder = app.dir / "server";
  std::filesystem::create_directories(folder);
  // Port 0 leaves the choice to the system, so the real number is read back through waitForPort
  // before the client's base URL can be put together.
  test::ServerProcess backend({"--port", "0", "--db", (folder / "db.sqlite3").string(),
                               "--argon2-ops", "1", "--argon2-mem", "8192"},
                              folder);
  const auto port = backend.waitForPort();
  ASSERT_TRUE(port) << backend.output();
  WorkerPool pool{2};
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.meeting-desktop"};
  APIClient::Configuration c;
  c.baseURL = "http://127.0.0.1:" + std::to_string(*port) + "/functions/v1/orvindle-api";
  APIClient client(c, keychain, pool, clock);

  auto signup = await<AuthResponse>([&](auto done) {
    client.post<AuthResponse>("/api/auth/signup",
                              SignupRequest{"maren@example.com", "Passw0rd!", "Ada Lovelace", true},
                              done, false);
  });
  ASSERT_TRUE(signup.ok()) << APIClient::describe(signup.error());
  // The client was built over this same keychain, so the token is stored before the first request
  // for notes.
  keychain.save(signup.value().token, KeychainManager::tokenKey);
  app.state->establishSession(signup.value().user);

  CreateNoteRequest create;
  // Both texts name the other side "Them", but only this one ends with "Recording paused". The
  // rename is expected in the enhanced text alone, and the transcript is compared with this value
  // again at the end.
  create.transcript = "[00:01] 👥 Them: Hi, thanks for joining.\n\n"
                      "[00:04] 🙋 You: Happy to. Shall we start with the budget?\n\n"
                      "[00:09] 👥 Them: Yes, the numbers came in this morning.\n\n"
                      "Recording paused";
  create.enhancedText = "Budget check-in.\n\nTranscript\n\n"
                        "[00:01] 👥 Them: Hi, thanks for joining.\n\n"
                        "[00:04] 🙋 You: Happy to. Shall we start with the budget?\n\n"
                        "[00:09] 👥 Them: Yes, the numbers came in this morning.";
  create.title = "Budget check-in";
  create.workflowType = "meeting";
  create.durationSeconds = 150;
  auto created = await<NoteResponse>(
      [&](auto done) { client.post<NoteResponse>("/api/notes", create, done); });
  ASSERT_TRUE(created.ok()) << APIClient::describe(created.error());
  // The server's copy is used from here on, not the request, because it carries the id that a save
  // needs.
  const Note note = created.value().note;
  app.state->setNotes({note});

  // The model and the page are bound to these strings, so they are declared first and outlive
  // both.
  std::string editText = *note.enhancedText, editTitle = note.title;
  std::vector<std::string> alerts;
  MeetingDocumentModel model({client, *app.cache, *app.state, clock, pool,
                              Binding<std::string>::to(editText),
                              [&](const std::string& m) { alerts.push_back(m); }});
  MeetingDocumentPage page({model, *app.state, Binding<std::string>::to(editTitle), [] {}});
  page.resize(900, 640);
  page.show();
  model.showNote(note);
  // Handles Qt events before each look at the condition, so the page has caught up with the model
  // when the condition is read. Unlike await, this keeps the test's own thread working while it
  // waits.
  auto pump = [&](auto done) {
    return test::runUntil(clock, [&] {
      QApplication::processEvents();
      return done();
    });
  };
  // The parts are empty until the parse has ended, and the chip clicked below is only there after
  // it.
  ASSERT_TRUE(pump([&] { return model.meetingParts().has_value(); }));
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return page.isVisible(); }));

  QTest::mouseClick(page.chips()->namePrompt(Side::them), Qt::LeftButton);
  auto* label = page.editingLabel();
  ASSERT_NE(label, nullptr);
  label->field()->setText("Maren Olsen");
  QTest::keyClick(label->field(), Qt::Key_Return);
  // Both flags are awaited, since the names read below depend on the finished save as well as on a
  // finished parse.
  ASSERT_TRUE(pump([&] { return !model.isSavingRename() && !model.isParsing(); }));
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(page.chips()->name(Side::them)->shownText(), "Maren Olsen");
  // The signed-in user's side shows the first word of "Ada Lovelace", and renaming the other side
  // must not touch it.
  EXPECT_EQ(page.chips()->name(Side::you)->shownText(), "Ada");

  // The server keeps the new name: the notes list read again holds it.
  auto listed =
      await<NotesResponse>([&](auto done) { client.get<NotesResponse>("/api/notes", done); });
  ASSERT_TRUE(listed.ok()) << APIClient::describe(listed.error());
  ASSERT_EQ(listed.value().notes.size(), 1u);
  const auto saved = listed.value().notes.front().enhancedText.value_or("");
  // The first and last spoken lines are both checked, to show that one rename reaches each line by
  // that side and not just the first.
  EXPECT_NE(saved.find("[00:01] 👥 Maren Olsen: Hi, thanks for joining."), std::string::npos)
      << saved;
  EXPECT_NE(saved.find("[00:09] 👥 Maren Olsen: Yes"), std::string::npos) << saved;
  EXPECT_EQ(listed.value().notes.front().transcript, create.transcript) << "the raw words stay";

  // And so does the cached list the application reads at the next start.
  ASSERT_TRUE(pump([&] {
    // Read again on each round, because the cache may be written later than the model reports the
    // save as done. Comparing with the server's text shows that both ended with the same version.
    auto cached = app.cache->loadNotes(signup.value().user.id);
    return cached.size() == 1 && cached.front().enhancedText == saved;
  }));

  for (auto mode : allMeetingDocumentModes) {
    // Switching through the model redraws the page for each tab, and the mode in the picture's
    // name keeps one from overwriting the other.
    model.setMeetingMode(mode);
    EXPECT_TRUE(
        testing::rendersSomething(page, "meeting-document-desktop-" + std::string(rawValue(mode))));
  }
}

} // namespace
} // namespace orv
