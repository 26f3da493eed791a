// The application's own backend client against a running orvindle-server process.
#include "app/backend/APIClient.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/LoginRequest.h"
#include "app/backend/MeetingAnalysisClient.h"
#include "app/backend/MessageResponse.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/NotesResponse.h"
#include "app/backend/NotesService.h"
#include "app/backend/SignupRequest.h"
#include "app/backend/UpdateNoteRequest.h"
#include "app/backend/UserResponse.h"
#include "base/SerialQueue.h"
#include "base/WorkerPool.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "server/ServerConfig.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include <future>
#include <gtest/gtest.h>
#include <httplib.h>

namespace orv {
namespace {

// One signed-in (or not yet) application: its secret store, its executors and its client.
class App {
public:
  explicit App(int port) {
    APIClient::Configuration c;
    c.baseURL = "http://127.0.0.1:" + std::to_string(port) + ServerConfig::basePath;
    c.willSend = [this](const HttpRequest& r) {
      std::lock_guard lock(sentLock);
      sent.push_back(r.url);
    };
    client = std::make_unique<APIClient>(c, keychain, pool, main);
    notes = std::make_unique<NotesService>(*client);
  }

  template <class T, class Start> Outcome<T> await(Start start) {
    auto promise = std::make_shared<std::promise<Outcome<T>>>();
    auto future = promise->get_future();
    start([promise](Outcome<T> r) { promise->set_value(std::move(r)); });
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
      return Outcome<T>::failure(std::runtime_error("the call never completed"));
    return future.get();
  }

  // Signs up or logs in without a token, then keeps the token as the application does.
  template <class Request> Outcome<AuthResponse> authenticate(const char* path, Request body) {
    auto r = await<AuthResponse>(
        [&](auto done) { client->post<AuthResponse>(path, std::move(body), done, false); });
    if (r.ok())
      keychain.save(r.value().token, KeychainManager::tokenKey);
    return r;
  }

  template <class T> Outcome<T> get(const std::string& path) {
    return await<T>([&](auto done) { client->get<T>(path, done); });
  }
  // A POST without a body, as the log-out is sent.
  Outcome<MessageResponse> postEmpty(const std::string& path) {
    return await<MessageResponse>([&](auto done) {
      client->backgroundExecutor().post([this, path, done] {
        try {
          client->perform<MessageResponse>(client->makeRequest("POST", path, true), Cancellable(),
                                           done);
        } catch (...) {
          done(Outcome<MessageResponse>::failure(std::current_exception()));
        }
      });
    });
  }
  std::string token() { return keychain.read(KeychainManager::tokenKey).value_or(""); }

  ScriptedSecretStore store;
  KeychainManager keychain{store, "com.orvindle.test"};
  WorkerPool pool{2};
  SerialQueue main{"main"};
  std::unique_ptr<APIClient> client;
  std::unique_ptr<NotesService> notes;
  std::mutex sentLock;
  std::vector<std::string> sent; // the address of every request sent
};

bool isUnauthorized(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const NetworkError& e) {
    return e.kind == NetworkError::Kind::unauthorized;
  } catch (...) {
    return false;
  }
}

class ClientEndToEndTest : public ::testing::Test {
protected:
  std::unique_ptr<test::ServerProcess> startServer() {
    auto server = std::make_unique<test::ServerProcess>(
        std::vector<std::string>{"--port", "0", "--db", (folder / "db.sqlite3").string(),
                                 "--argon2-ops", "1", "--argon2-mem", "8192"},
        folder.path());
    auto port = server->waitForPort();
    EXPECT_TRUE(port) << server->output();
    this->port = port.value_or(0);
    return server;
  }

  test::TempFolder folder;
  int port = 0;
};

TEST_F(ClientEndToEndTest, TheApplicationsClientAgainstARunningServer) {
  auto server = startServer();
  App ann(port);

  SignupRequest signup{" Ann@Example.com", "Passw0rd", std::string("Ann"), true};
  auto created = ann.authenticate("/api/auth/signup", signup);
  ASSERT_TRUE(created.ok()) << APIClient::describe(created.error());
  EXPECT_EQ(created.value().user.email, "ann@example.com");
  EXPECT_EQ(created.value().user.emailVerified, false);
  // No mail is sent: the code is in the server's log.
  EXPECT_TRUE(
      server->waitForLine("[Verification] code for ann@example.com", std::chrono::seconds(10)));

  auto login = ann.authenticate("/api/auth/login", LoginRequest{"ann@example.com", "Passw0rd"});
  ASSERT_TRUE(login.ok()) << APIClient::describe(login.error());
  EXPECT_NE(login.value().token, created.value().token);

  auto me = ann.get<UserResponse>("/api/auth/me");
  ASSERT_TRUE(me.ok()) << APIClient::describe(me.error());
  EXPECT_TRUE(me.value().authenticated);
  EXPECT_EQ(me.value().user->name, "Ann");

  std::vector<int64_t> ids;
  for (const char* text : {"first take", "second take", "third take"}) {
    CreateNoteRequest note;
    note.transcript = text;
    note.platform = "macos";
    auto saved = ann.await<NoteResponse>(
        [&](auto done) { ann.client->post<NoteResponse>("/api/notes", note, done); });
    ASSERT_TRUE(saved.ok()) << APIClient::describe(saved.error());
    EXPECT_EQ(saved.value().note.transcript, text);
    EXPECT_EQ(saved.value().note.platform, "macos");
    ids.push_back(saved.value().note.id);
  }

  UpdateNoteRequest edit;
  edit.title = "Renamed";
  edit.enhancedText = "First take.";
  auto updated = ann.await<NoteResponse>([&](auto done) {
    ann.client->put<NoteResponse>("/api/notes/" + std::to_string(ids[0]), edit, done);
  });
  ASSERT_TRUE(updated.ok()) << APIClient::describe(updated.error());
  EXPECT_EQ(updated.value().note.title, "Renamed");
  EXPECT_TRUE(updated.value().note.updatedAt);

  auto listed = ann.get<NotesResponse>("/api/notes");
  ASSERT_TRUE(listed.ok());
  ASSERT_EQ(listed.value().notes.size(), 3u);
  EXPECT_EQ(listed.value().notes[0].id, ids[2]);

  auto removed = ann.await<std::monostate>([&](auto done) { ann.notes->deleteNote(ids[2], done); });
  EXPECT_TRUE(removed.ok()) << APIClient::describe(removed.error());
  auto bulk = ann.await<BulkDeleteResponse>([&](auto done) {
    ann.notes->bulkDeleteNotes({ids[1], ids[1]}, done);
  });
  ASSERT_TRUE(bulk.ok()) << APIClient::describe(bulk.error());
  EXPECT_EQ(bulk.value().deletedCount, 1);
  listed = ann.get<NotesResponse>("/api/notes");
  ASSERT_EQ(listed.value().notes.size(), 1u);
  EXPECT_EQ(listed.value().notes[0].enhancedText, "First take.");

  // Another account sees none of Ann's notes and cannot delete them.
  App bob(port);
  ASSERT_TRUE(bob.authenticate("/api/auth/signup",
                               SignupRequest{"bob@example.com", "Passw0rd", std::nullopt, true})
                  .ok());
  EXPECT_TRUE(bob.get<NotesResponse>("/api/notes").value().notes.empty());
  auto stolen = bob.await<std::monostate>([&](auto done) { bob.notes->deleteNote(ids[0], done); });
  EXPECT_FALSE(stolen.ok());

  // After log-out the old token is dead: a 401 with an empty body, which the client reads as
  // "unauthorized" (the application then deletes the token).
  std::string oldToken = ann.token();
  auto logout = ann.postEmpty("/api/auth/logout");
  ASSERT_TRUE(logout.ok()) << APIClient::describe(logout.error());
  auto afterLogout = ann.get<NotesResponse>("/api/notes");
  ASSERT_FALSE(afterLogout.ok());
  EXPECT_TRUE(isUnauthorized(afterLogout.error())) << APIClient::describe(afterLogout.error());
  httplib::Client raw("127.0.0.1", port);
  auto bare = raw.Get(std::string(ServerConfig::basePath) + "/api/notes",
                      httplib::Headers{{"Authorization", "Bearer " + oldToken}});
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->status, 401);
  EXPECT_EQ(bare->body, "");

  // Everything survives a restart of the server.
  EXPECT_EQ(server->stop(), 0);
  server = startServer();
  App again(port);
  ASSERT_TRUE(
      again.authenticate("/api/auth/login", LoginRequest{"ann@example.com", "Passw0rd"}).ok());
  auto kept = again.get<NotesResponse>("/api/notes");
  ASSERT_TRUE(kept.ok());
  ASSERT_EQ(kept.value().notes.size(), 1u);
  EXPECT_EQ(kept.value().notes[0].title, "Renamed");
  App bobAgain(port);
  bobAgain.keychain.save(bob.token(), KeychainManager::tokenKey);
  EXPECT_TRUE(bobAgain.get<NotesResponse>("/api/notes").ok());
}

TEST_F(ClientEndToEndTest, MeetingAnalysisRoundTrips) {
  auto server = startServer();
  App ann(port);
  MeetingAnalysisClient meeting(*ann.client);
  ASSERT_TRUE(ann.authenticate("/api/auth/signup",
                               SignupRequest{"ann@example.com", "Passw0rd", std::nullopt, true})
                  .ok());

  MeetingAnalyseRequest analyse;
  analyse.sessionID = "a b/c.d";
  analyse.baseRevision = 3;
  analyse.newSegments = {{"g1", "You", std::string("spk-mic-owner"), 0, 900, "Ship it Friday."}};
  auto topics =
      ann.await<MeetingAnalyseResponse>([&](auto done) { meeting.analyse(analyse, done); });
  ASSERT_TRUE(topics.ok()) << APIClient::describe(topics.error());
  EXPECT_EQ(topics.value().baseRevision, 3);
  EXPECT_TRUE(topics.value().ops.empty()) << "no model: no operations";

  MeetingFinaliseRequest finalise;
  finalise.sessionID = "a b/c.d";
  finalise.title = "Weekly";
  auto summary =
      ann.await<MeetingFinaliseResponse>([&](auto done) { meeting.finalise(finalise, done); });
  ASSERT_TRUE(summary.ok()) << APIClient::describe(summary.error());
  EXPECT_EQ(summary.value().title, "Weekly");

  // An empty session ID fails at once and sends nothing.
  const size_t before = ann.sent.size();
  MeetingAnalyseRequest empty;
  auto refused =
      ann.await<MeetingAnalyseResponse>([&](auto done) { meeting.analyse(empty, done); });
  ASSERT_FALSE(refused.ok());
  try {
    std::rethrow_exception(refused.error());
  } catch (const MeetingLiveError& e) {
    EXPECT_EQ(e, MeetingLiveError::backend(0, "Invalid meeting session ID."));
  } catch (...) {
    ADD_FAILURE() << APIClient::describe(refused.error());
  }

  std::lock_guard lock(ann.sentLock);
  EXPECT_EQ(ann.sent.size(), before);
  const std::string base =
      "http://127.0.0.1:" + std::to_string(port) + ServerConfig::basePath + "/api/meetings/";
  ASSERT_GE(ann.sent.size(), 2u);
  EXPECT_EQ(ann.sent[ann.sent.size() - 2], base + "a%20b%2Fc%2Ed/analyse");
  EXPECT_EQ(ann.sent.back(), base + "a%20b%2Fc%2Ed/finalise");
}

} // namespace
} // namespace orv
