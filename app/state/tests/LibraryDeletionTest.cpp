// Deleting notes from the library against a real orvindle-server child on 127.0.0.1: the note
// leaves at once, the backend forgets it and the sealed recording goes after it confirmed; a
// failed request writes its line and reloads, bringing the kept note back; the bulk body keeps
// the ids in the order given.
#include "app/state/LibraryDeletion.h"
#include "app/backend/APIClient.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/NotesResponse.h"
#include "app/backend/NotesService.h"
#include "app/backend/SignupRequest.h"
#include "app/testkit/TestAppState.h"
#include "base/WorkerPool.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "server/ServerConfig.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>

namespace orv {
namespace {

// A throwaway backend with one signed-up user, restartable on the same port and database.
class LibraryDeletionTest : public ::testing::Test {
protected:
  // The order matters: the server must report its port before the client's address can be built,
  // and the sign-up must succeed before there is a token and a user to store.
  void SetUp() override {
    // Port 0 lets the system pick a free one, so parallel runs do not collide; waitForPort() tells
    // which it was.
    start(0);
    ASSERT_TRUE(port);
    APIClient::Configuration config;
    config.baseURL = "http://127.0.0.1:" + std::to_string(*port) + ServerConfig::basePath;
    // Requests can leave from a pool thread, so the record is written under a mutex, and the tests
    // take the same lock to read it.
    config.willSend = [this](const HttpRequest& r) {
      std::lock_guard lock(sentMutex);
      sent.push_back(r);
    };
    api = std::make_unique<APIClient>(config, keychain, pool, clock);
    notesService = std::make_unique<NotesService>(*api);
    auto auth = await<AuthResponse>([&](auto done) {
      api->post<AuthResponse>(
          "/api/auth/signup",
          SignupRequest{"lee@example.com", "Passw0rd", std::string("Lee"), true}, done, false);
    });
    ASSERT_TRUE(auth.ok()) << APIClient::describe(auth.error());
    // The client was built on this keychain, so the token has to be here before the tests make
    // requests as the signed-up user.
    keychain.save(auth.value().token, KeychainManager::tokenKey);
    app.state->setUser(auth.value().user);
    deletion = std::make_unique<LibraryDeletion>(LibraryDeletion::Dependencies{
        *app.state, library, *notesService, *app.cache, clock, nullptr,
        [this](std::function<void()> done) {
          // Counted when the reload is asked for, not when it succeeds, so a reload against a
          // stopped server counts as well.
          ++refreshes;
          if (restartPort) // the backend comes back before the reload
            start(*restartPort);
          // As the window's refresh: the reply lands later on the main executor.
          api->get<NotesResponse>("/api/notes", [this, done](Outcome<NotesResponse> listed) {
            clock.post([this, done, listed] {
              if (listed.ok())
                app.state->setNotes(listed.value().notes);
              else
                refreshFailure = APIClient::describe(listed.error());
              // Kept so that a wait for the reloaded notes can end early and show the cause.
              done();
            });
          });
        },
        [this](const std::string& line) { logged.push_back(line); }});
  }
  // Taken down from the outside in: the deletion refers to the service and the service to the
  // client, while the pool and clock they use still exist.
  void TearDown() override {
    deletion.reset();
    notesService.reset();
    api.reset();
  }

  // The database lies in the test's folder, so a second start finds the same user and notes. The
  // new process object is built before the old one is destroyed, so a restart on the same port
  // needs the old server stopped first.
  void start(int onPort) {
    server = std::make_unique<test::ServerProcess>(
        std::vector<std::string>{"--port", std::to_string(onPort), "--db",
                                 (folder.path() / "db.sqlite3").string(), "--argon2-ops", "1",
                                 "--argon2-mem", "8192"},
        folder.path());
    port = server->waitForPort();
  }

  // Runs the request, delivering its reply through the manual main executor.
  template <class T> Outcome<T> await(const std::function<void(APIClient::Completion<T>)>& go) {
    // The callback writes here by reference while the loop runs the manual clock, without which a
    // reply posted to the main executor would never arrive.
    std::optional<Outcome<T>> result;
    go([&](Outcome<T> r) { result = std::move(r); });
    // At most 3000 rounds of 2 ms, so about 6 seconds of waiting before the helper gives up.
    for (int i = 0; i < 3000 && !result; ++i) {
      clock.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!result)
      throw std::runtime_error("no reply");
    return std::move(*result);
  }

  // Runs pending main-executor work before each look at the condition and returns as soon as it
  // holds. After about 6 seconds it looks one last time and returns that answer.
  bool pumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
      clock.runPending();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  Note create(const std::string& title) {
    CreateNoteRequest request;
    request.title = title;
    request.transcript = title + " words";
    auto created = await<NoteResponse>(
        [&](auto done) { api->post<NoteResponse>("/api/notes", request, done); });
    // Throws instead of using ASSERT, which needs a function that returns void.
    if (!created.ok())
      throw std::runtime_error(APIClient::describe(created.error()));
    return created.value().note;
  }

  // Waits on a plain future without running the manual clock, so the cache has to report the save
  // without the main executor's help.
  void sealRecording(int64_t noteId) {
    std::promise<bool> saved;
    app.cache->saveAudio("m4a bytes", noteId, app.state->user()->id,
                         [&](bool ok) { saved.set_value(ok); });
    ASSERT_TRUE(saved.get_future().get());
    ASSERT_TRUE(app.cache->hasAudio(noteId, app.state->user()->id));
  }

  // Asks the backend itself, so the tests can compare what it kept with what the app's own list
  // shows.
  std::vector<int64_t> serverIds() {
    auto listed =
        await<NotesResponse>([&](auto done) { api->get<NotesResponse>("/api/notes", done); });
    std::vector<int64_t> ids;
    if (listed.ok())
      for (const auto& n : listed.value().notes)
        ids.push_back(n.id);
    return ids;
  }

  // Members are destroyed in reverse order, so the folder outlives the server using it, and the
  // clock, pool and keychain outlive the client.
  test::TempFolder folder;
  std::unique_ptr<test::ServerProcess> server;
  std::optional<int> port;
  ManualClock clock;
  WorkerPool pool{2};
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.test"};
  testing::TestAppState app{clock, "orv-library-deletion"};
  LibraryState library;
  std::unique_ptr<APIClient> api;
  std::unique_ptr<NotesService> notesService;
  std::unique_ptr<LibraryDeletion> deletion;
  std::vector<std::string> logged;
  int refreshes = 0;
  // Empty means that a reload does not bring the server back.
  std::optional<int> restartPort;
  std::string refreshFailure;
  std::mutex sentMutex;
  std::vector<HttpRequest> sent;
};

TEST_F(LibraryDeletionTest, ADeleteRemovesTheNoteThenItsRecordingOnceConfirmed) {
  Note keep = create("Keep");
  Note gone = create("Gone");
  sealRecording(gone.id);
  app.state->setNotes({keep, gone});
  library.selectedNoteId = gone.id;

  deletion->deleteLibraryNote(gone);
  // Gone from the list and closed before the backend answered.
  ASSERT_EQ(app.state->notes().size(), 1u);
  EXPECT_EQ(app.state->notes()[0].id, keep.id);
  EXPECT_FALSE(library.selectedNoteId);

  const int64_t user = app.state->user()->id;
  // The recording goes last, after the backend's confirmation, so its absence marks the end of the
  // whole deletion.
  ASSERT_TRUE(pumpUntil([&] { return !app.cache->hasAudio(gone.id, user); }));
  EXPECT_EQ(serverIds(), std::vector<int64_t>{keep.id});
  EXPECT_TRUE(logged.empty());
  EXPECT_EQ(refreshes, 0);
  {
    std::lock_guard lock(sentMutex);
    // The earlier requests were the sign-up and the two creations, sent as POST, so the first
    // DELETE is the one under test.
    const auto it = std::find_if(sent.begin(), sent.end(),
                                 [](const HttpRequest& r) { return r.method == "DELETE"; });
    ASSERT_NE(it, sent.end());
    EXPECT_NE(it->url.find("/api/notes/" + std::to_string(gone.id)), std::string::npos);
  }

  // A note without a cached recording deletes without complaint.
  deletion->deleteLibraryNote(keep);
  ASSERT_TRUE(pumpUntil([&] { return serverIds().empty(); }));
  EXPECT_TRUE(logged.empty());
}

TEST_F(LibraryDeletionTest, AFailedDeleteLogsAndReloadsAndTheKeptNoteComesBack) {
  Note kept = create("Kept");
  sealRecording(kept.id);
  app.state->setNotes({kept});
  server->stop();
  // Set after the stop: the delete meets a dead port, and the server returns on that port when the
  // reload begins.
  restartPort = *port;

  deletion->deleteLibraryNote(kept);
  EXPECT_TRUE(app.state->notes().empty()); // nothing waits for the backend
  ASSERT_TRUE(pumpUntil([&] { return !logged.empty(); }));
  EXPECT_EQ(logged[0].rfind("Failed to delete note: ", 0), 0u) << logged[0];
  // Checked with no further pumping, so the reload must be asked for in the same round that writes
  // the line.
  ASSERT_EQ(refreshes, 1);
  // The client's address was fixed in SetUp, so the reload can reach the server only if it came
  // back on the same port.
  ASSERT_EQ(port, restartPort);
  // The reply comes in a later round than the log line; waiting for either outcome avoids the full
  // wait when the reload fails.
  ASSERT_TRUE(pumpUntil([&] { return !app.state->notes().empty() || !refreshFailure.empty(); }));
  // The reload found the note the backend kept; its recording was never touched.
  ASSERT_EQ(app.state->notes().size(), 1u) << refreshFailure;
  EXPECT_EQ(app.state->notes()[0].id, kept.id);
  EXPECT_TRUE(app.cache->hasAudio(kept.id, app.state->user()->id));
}

TEST_F(LibraryDeletionTest, BulkDeleteSendsTheIdsInOrderAndDropsTheirRecordings) {
  Note a = create("A");
  Note b = create("B");
  Note c = create("C");
  Note d = create("D");
  for (int64_t id : {a.id, b.id, c.id})
    sealRecording(id);
  // Neither the order of creation nor its reverse, so a body with sorted ids would fail. With ids
  // 1, 2 and 3 for A, B and C it must read {"note_ids":[3,1,2]}.
  const std::vector<int64_t> order = {c.id, a.id, b.id};
  // The app's list was never filled in this test, so the ids alone must drive both the request and
  // the removal of the recordings.
  deletion->bulkDeleteNotes(order);
  const int64_t user = app.state->user()->id;
  ASSERT_TRUE(pumpUntil([&] {
    return !app.cache->hasAudio(a.id, user) && !app.cache->hasAudio(b.id, user) &&
           !app.cache->hasAudio(c.id, user);
  }));
  // D was not in the request and must be the one note left.
  EXPECT_EQ(serverIds(), std::vector<int64_t>{d.id});
  {
    std::lock_guard lock(sentMutex);
    const auto it = std::find_if(sent.begin(), sent.end(), [](const HttpRequest& r) {
      return r.url.find("/api/notes/bulk-delete") != std::string::npos;
    });
    ASSERT_NE(it, sent.end());
    EXPECT_EQ(it->method, "POST");
    EXPECT_EQ(it->body, "{\"note_ids\":[" + std::to_string(c.id) + "," + std::to_string(a.id) +
                            "," + std::to_string(b.id) + "]}");
  }
  EXPECT_TRUE(logged.empty());

  // A failed bulk request writes its own line and reloads.
  server->stop();
  // restartPort is empty here, so the server stays down and the reload fails too; the checks need
  // just the line and the count.
  deletion->bulkDeleteNotes({d.id});
  ASSERT_TRUE(pumpUntil([&] { return !logged.empty(); }));
  EXPECT_EQ(logged[0].rfind("Failed to delete notes: ", 0), 0u) << logged[0];
  EXPECT_EQ(refreshes, 1);
}

} // namespace
} // namespace orv
