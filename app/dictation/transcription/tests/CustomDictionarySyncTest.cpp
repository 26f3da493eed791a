// The custom words' store and its cloud mirror, against a recording server on 127.0.0.1 and
// against a running orvindle-server.
#include "app/backend/AuthResponse.h"
#include "app/backend/LoginRequest.h"
#include "app/backend/SignupRequest.h"
#include "app/backend/tests/APIClientSupport.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/dictation/transcription/CustomDictionaryService.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>

namespace orv {
namespace {

using List = std::vector<std::string>;
using test::RecordingServer;
using Json = nlohmann::json;

// The main executor of these tests: work posted from any thread runs on the test's thread when
// the test pumps it.
class PumpedExecutor final : public Executor {
public:
  void post(Task task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    changed_.notify_all();
  }
  // The delay is ignored: the task is queued at once, and nothing links the returned Cancellable
  // to it.
  Cancellable postAfter(Duration, Task task) override {
    post(std::move(task));
    return {};
  }
  // Runs posted work until `done` holds; false after 10 s of waiting.
  template <class Pred> bool runUntil(Pred done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is checked before each task, so the call returns as soon as it holds and may
    // leave later tasks queued for the next call.
    while (!done()) {
      Task next;
      {
        std::unique_lock lock(mutex_);
        // The deadline is looked at between tasks, so a task that blocks is not interrupted. The
        // condition gets one last check before giving up.
        if (std::chrono::steady_clock::now() > deadline)
          return done();
        // Replies arrive without posting anything here until they are decoded: look again soon.
        if (!changed_.wait_for(lock, std::chrono::milliseconds(20),
                               [&] { return !tasks_.empty(); }))
          continue;
        next = std::move(tasks_.front());
        tasks_.pop_front();
      }
      // Runs after the lock's scope has ended: a task may post more work, and post takes the same
      // non-recursive mutex.
      next();
    }
    return true;
  }

private:
  // Guards tasks_, which other threads fill through post while the test's thread takes from the
  // front.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Task> tasks_;
};

class CustomDictionarySyncTest : public test::BackendTest {
protected:
  // The user id is captured by value, so each service keeps answering with its own. Tests that
  // need two users on the same settings pass different ids.
  std::unique_ptr<CustomDictionaryService> makeService(std::string user = "7") {
    return std::make_unique<CustomDictionaryService>(*client, *settings, pump,
                                                     [user] { return user; });
  }
  // Loads and pumps until the load has finished and no push runs any more.
  void loadAndSettle(CustomDictionaryService& service) {
    bool loaded = false;
    service.loadFromCloud([&] { loaded = true; });
    // Waiting for the callback alone would not do, since a push may still be running. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(pump.runUntil([&] { return loaded && !service.isSyncing(); }));
  }
  void settle(CustomDictionaryService& service) {
    // The edit's push is posted: let it start, then wait for its end.
    bool started = false;
    // Tasks run in the order they were posted, so when this marker runs the edit's own task has
    // already run. Without it isSyncing could still be false because the push had not begun, and
    // the wait would end too early.
    pump.post([&] { started = true; });
    ASSERT_TRUE(pump.runUntil([&] { return started && !service.isSyncing(); }));
  }
  std::vector<RecordingServer::Recorded> calls(const std::string& method) {
    std::vector<RecordingServer::Recorded> out;
    for (auto& r : server.requests())
      if (r.method == method)
        out.push_back(r);
    return out;
  }
  static Json body(const RecordingServer::Recorded& r) { return Json::parse(r.body); }
  static RecordingServer::Reply wordsReply(const List& words) {
    return {200, Json{{"words", words}}.dump()};
  }

  std::unique_ptr<SettingsStore> settings = test::freshSettings();
  PumpedExecutor pump;
};

// What a new service makes of the stored list and flag. With no flag, a list holding words besides
// "Orvindle" counts as not yet pushed; a stored flag decides for itself.
TEST_F(CustomDictionarySyncTest, StartUpMigratesStoredListsAndFlags) {
  struct Row {
    std::optional<List> stored;
    std::optional<bool> flag;
    List words;
    bool pending;
    bool written; // the list and flag are (re)written at start
  };
  for (const Row& row : {
           Row{std::nullopt, std::nullopt, {"Orvindle"}, false, false},
           Row{List{"Orvindle"}, std::nullopt, {"Orvindle"}, false, false},
           Row{List{" Aroha ", "aroha", "orvindle"},
               std::nullopt,
               {"Orvindle", "Aroha"},
               true,
               true},
           Row{List{"Aroha"}, false, {"Orvindle", "Aroha"}, false, false},
           Row{List{"Aroha"}, true, {"Orvindle", "Aroha"}, true, true},
       }) {
    // The previous row's service ended with its pass of the loop, so it is gone before the
    // settings it was built on are replaced.
    settings = test::freshSettings();
    if (row.stored)
      settings->set(CustomDictionaryService::storageKey, *row.stored);
    if (row.flag)
      settings->set(CustomDictionaryService::pendingKey, *row.flag);
    auto service = makeService();
    EXPECT_EQ(service->words(), row.words);
    EXPECT_EQ(service->hasPendingChanges(), row.pending);
    EXPECT_EQ(service->revision(), 0);
    if (row.written) {
      EXPECT_EQ(settings->stringList(CustomDictionaryService::storageKey), row.words);
      EXPECT_EQ(settings->boolean(CustomDictionaryService::pendingKey), true);
    } else {
      // Nothing is written back here, even for the row where "Orvindle" is missing from the stored
      // list and is added to words() alone. An absent key stays absent.
      EXPECT_EQ(settings->stringList(CustomDictionaryService::storageKey), row.stored);
      EXPECT_EQ(settings->boolean(CustomDictionaryService::pendingKey), row.flag);
    }
  }
}

TEST_F(CustomDictionarySyncTest, EditsThatChangeNothingSendNothing) {
  List full;
  // 99 words and the leading "Orvindle" make 100, the most the list holds, so "extra" finds no
  // room.
  for (int i = 0; i < 99; ++i)
    full.push_back("w" + std::to_string(i));
  settings->set(CustomDictionaryService::storageKey, full);
  // Without this flag the stored words would count as pending from the start, and the check for no
  // pending changes below would fail.
  settings->set(CustomDictionaryService::pendingKey, false);
  auto service = makeService();
  ASSERT_EQ(service->words().size(), 100u);
  for (const std::string& word : {std::string("extra"), std::string("  "), std::string("W3")})
    service->addWord(word);
  // Index 0 is "Orvindle", which cannot be removed; the valid indexes end at 99, so 100 and -1 lie
  // just outside.
  service->removeWord(0);
  service->removeWord(100);
  service->removeWord(-1);
  EXPECT_EQ(service->revision(), 0);
  EXPECT_FALSE(service->hasPendingChanges());
  service->removeWord(1);
  EXPECT_EQ(service->revision(), 1);
  // Index 1 held "w0"; removing it moves "w1" into its place.
  EXPECT_EQ(service->words()[1], "w1");
  settle(*service);
  // One PUT for the single real removal shows that the six calls before it queued no push of their
  // own.
  EXPECT_EQ(calls("PUT").size(), 1u);
}

TEST_F(CustomDictionarySyncTest, WordsWithControlCharactersOrInnerLineBreaksAreRefused) {
  struct Row {
    std::string word;
    bool accepted;
  };
  // The line break at the end of "  Kubernetes\n" is accepted because it is not inside the word.
  // The length 5 keeps the zero byte and the letters after it; without it the string would end at
  // "Ar".
  for (const Row& row :
       {Row{"Aroha, Tane", true}, Row{"  Kubernetes\n", true}, Row{"Ar\noha", false},
        Row{"Ar\toha", false}, Row{"Ar\xE2\x80\xA8oha", false},
        Row{std::string("Ar\0ha", 5), false}, Row{"Zo\xC3\xAB", true}}) {
    EXPECT_EQ(CustomDictionaryService::isAcceptableWord(row.word), row.accepted) << row.word;
  }
  auto service = makeService();
  service->addWord("Ar\noha");
  EXPECT_EQ(service->words(), List{"Orvindle"});
  // A comma is part of the word and does not split it into two entries.
  service->addWord("Aroha, Tane");
  EXPECT_EQ(service->words(), (List{"Orvindle", "Aroha, Tane"}));
}

TEST_F(CustomDictionarySyncTest, QuickEditsRunOnePushLoopUntilNothingIsPending) {
  server.script([](const RecordingServer::Recorded& r) {
    RecordingServer::Reply reply = wordsReply({});
    // Holds back the reply to the three-word PUT. Both edits are made before the pump runs, so the
    // first push already carries "Orvindle", "Aroha" and "Tane"; the later push has four words and
    // is answered at once.
    reply.stall = r.method == "PUT" && Json::parse(r.body)["words"].size() == 3;
    return reply;
  });
  auto service = makeService();
  service->addWord("Aroha");
  service->addWord("Tane");
  // Both edit tasks run; the second finds the loop running and returns at once.
  ASSERT_TRUE(pump.runUntil([&] { return server.count() == 1; }));
  EXPECT_TRUE(service->isSyncing());
  service->addWord("Kubernetes"); // while the first PUT is in flight
  server.release();
  ASSERT_TRUE(pump.runUntil([&] { return !service->isSyncing(); }));
  // Runs the edit tasks that may still be queued, so a surplus PUT would show in the count below.
  settle(*service);
  auto puts = calls("PUT");
  ASSERT_EQ(puts.size(), 2u);
  EXPECT_EQ(body(puts[0]), Json({{"words", {"Orvindle", "Aroha", "Tane"}}}));
  // The first PUT was answered with an empty list, yet the second still sends all four words: the
  // reply to a push does not replace the local list.
  EXPECT_EQ(body(puts[1]), Json({{"words", {"Orvindle", "Aroha", "Tane", "Kubernetes"}}}));
  EXPECT_EQ(puts[1].header("authorization"), std::string("Bearer ") + token);
  EXPECT_FALSE(service->hasPendingChanges());
  EXPECT_EQ(settings->boolean(CustomDictionaryService::pendingKey), false);
  EXPECT_EQ(service->syncError(), std::nullopt);
  EXPECT_TRUE(calls("GET").empty());
}

TEST_F(CustomDictionarySyncTest, AFailedPushStaysPendingUntilALaterLoadPushesIt) {
  // The 500 answers the push of the edit, and the next reply answers the push made by the load
  // after the restart.
  server.replyInTurn({{500, R"({"error":"down"})"}, wordsReply({}), wordsReply({})});
  auto service = makeService();
  service->addWord("Aroha");
  settle(*service);
  EXPECT_EQ(service->syncError(), std::string(CustomDictionaryService::syncFailedText));
  EXPECT_TRUE(service->hasPendingChanges());
  EXPECT_EQ(settings->boolean(CustomDictionaryService::pendingKey), true);

  // A restart keeps the pending list; its first load pushes rather than fetches.
  service = makeService();
  // The new service was built before the assignment destroyed the old one, so it knows of the
  // pending change from the settings alone.
  EXPECT_TRUE(service->hasPendingChanges());
  loadAndSettle(*service);
  EXPECT_EQ(calls("PUT").size(), 2u);
  EXPECT_TRUE(calls("GET").empty());
  EXPECT_FALSE(service->hasPendingChanges());
  EXPECT_EQ(service->syncError(), std::nullopt);
}

TEST_F(CustomDictionarySyncTest, LoadingReplacesTheListOrReportsItsFailure) {
  // Two ways to fail come first: an error status, and a 200 whose body has no "words". Both must
  // give the same error text and leave the list as it was.
  server.replyInTurn({{503, "{}"},
                      {200, R"({"nope":[]})"},
                      wordsReply({"kubernetes", "Orvindle", " Aroha ", "aroha"})});
  auto service = makeService();
  for (int failure = 0; failure < 2; ++failure) {
    loadAndSettle(*service);
    EXPECT_EQ(service->syncError(), std::string(CustomDictionaryService::loadFailedText));
    EXPECT_EQ(service->words(), List{"Orvindle"});
  }
  loadAndSettle(*service);
  EXPECT_EQ(service->syncError(), std::nullopt);
  // The reply is put in order before it is adopted: "Orvindle" moves to the front, " Aroha " is
  // trimmed, and "aroha" is dropped as a repeat of it.
  EXPECT_EQ(service->words(), (List{"Orvindle", "kubernetes", "Aroha"}));
  EXPECT_EQ(settings->stringList(CustomDictionaryService::storageKey), service->words());
  // Adopting the cloud's list is not an edit, so it is not pushed back, although it was changed on
  // the way in.
  EXPECT_TRUE(calls("PUT").empty());
}

TEST_F(CustomDictionarySyncTest, AStoredListWithoutAFlagIsPushedNotFetched) {
  settings->set(CustomDictionaryService::storageKey, List{"Orvindle", "Aroha"});
  auto service = makeService();
  loadAndSettle(*service);
  ASSERT_EQ(server.count(), 1u);
  auto put = server.requests()[0];
  EXPECT_EQ(put.method, "PUT");
  EXPECT_TRUE(put.target.ends_with("/api/user/dictionary")) << put.target;
  // The whole list is sent, "Orvindle" included. Comparing parsed JSON keeps spacing in the body
  // from mattering.
  EXPECT_EQ(Json::parse(put.body), Json::parse(R"({"words":["Orvindle","Aroha"]})"));
}

TEST_F(CustomDictionarySyncTest, AnotherUsersPendingListIsReplacedByTheCloudList) {
  // User A's push fails, leaving A's words pending; the cloud holds B's list.
  server.script([](const RecordingServer::Recorded& r) {
    return r.method == "PUT" ? RecordingServer::Reply{500, "{}"} : wordsReply({"Mine"});
  });
  auto serviceA = makeService("A");
  serviceA->addWord("Theirs");
  settle(*serviceA);
  ASSERT_TRUE(serviceA->hasPendingChanges());
  // A's service ends, but its words and pending flag stay in the settings that B's service is
  // built on next.
  serviceA.reset();

  auto serviceB = makeService("B");
  loadAndSettle(*serviceB);
  // A second PUT here would mean that A's words had been sent on B's behalf.
  EXPECT_EQ(calls("PUT").size(), 1u); // only A's failed one
  EXPECT_EQ(calls("GET").size(), 1u);
  EXPECT_EQ(serviceB->words(), (List{"Orvindle", "Mine"}));
  EXPECT_FALSE(serviceB->hasPendingChanges());
}

TEST_F(CustomDictionarySyncTest, AFetchAnsweredAfterAnEditIsDropped) {
  server.script([](const RecordingServer::Recorded& r) {
    RecordingServer::Reply reply = wordsReply({"Cloud"});
    // Holds back the fetch alone; the edit's PUT is answered at once and can overtake it.
    reply.stall = r.method == "GET";
    return reply;
  });
  auto service = makeService();
  bool loaded = false;
  service->loadFromCloud([&] { loaded = true; });
  // The fetch must have reached the server before the edit is made, or the test would not show an
  // edit during a fetch.
  ASSERT_TRUE(server.waitFor(1));
  service->addWord("Local");
  ASSERT_TRUE(pump.runUntil([&] { return calls("PUT").size() == 1; }));
  server.release();
  // The load's callback still has to run, although what it fetched is thrown away.
  ASSERT_TRUE(pump.runUntil([&] { return loaded && !service->isSyncing(); }));
  // "Cloud" came in the replies to both the GET and the PUT, and neither may displace the local
  // edit.
  EXPECT_EQ(service->words(), (List{"Orvindle", "Local"}));
  EXPECT_FALSE(service->hasPendingChanges());
}

TEST_F(CustomDictionarySyncTest, WordsReachASecondClientOfTheSameUserThroughTheBackend) {
  // Declared before the backend, so it is destroyed after it and outlives the server that keeps
  // its database there.
  test::TempFolder folder;
  test::ServerProcess backend({"--port", "0", "--db", (folder.path() / "db.sqlite3").string(),
                               "--argon2-ops", "1", "--argon2-mem", "8192"},
                              folder.path());
  // Port 0 lets the system choose a free port, so the real one has to be learned from the running
  // server before a base URL can be built.
  auto port = backend.waitForPort();
  ASSERT_TRUE(port) << backend.output();
  const std::string base =
      "http://127.0.0.1:" + std::to_string(*port) + "/functions/v1/orvindle-api";
  client = makeClient(base);
  auto signedUp = await<AuthResponse>([&](auto done) {
    client->post<AuthResponse>(
        "/api/auth/signup", SignupRequest{"ann@example.com", "Passw0rd", "Ann", true}, done, false);
  });
  ASSERT_TRUE(signedUp.ok()) << APIClient::describe(signedUp.error());
  // Stored before the first edit, so that the pushes below go out under the new account.
  keychain.save(signedUp.value().token, KeychainManager::tokenKey);
  auto first = makeService();
  first->addWord("Aroha");
  first->addWord("Kubernetes");
  settle(*first);
  // Stops here with the push's error if the words did not reach the backend; the second client
  // would have nothing to find.
  ASSERT_FALSE(first->hasPendingChanges()) << first->syncError().value_or("");

  // The second device: its own store, secret store and client, signed in as Ann.
  ScriptedSecretStore otherStore;
  KeychainManager otherKeychain{otherStore, "com.orvindle.test.other"};
  APIClient::Configuration c;
  c.baseURL = base;
  APIClient other(c, otherKeychain, pool, main);
  auto loggedIn = await<AuthResponse>([&](auto done) {
    other.post<AuthResponse>("/api/auth/login", LoginRequest{"ann@example.com", "Passw0rd"}, done,
                             false);
  });
  ASSERT_TRUE(loggedIn.ok()) << APIClient::describe(loggedIn.error());
  otherKeychain.save(loggedIn.value().token, KeychainManager::tokenKey);
  // Fresh settings hold no list and no pending flag, so the second service's load fetches and does
  // not push.
  auto otherSettings = test::freshSettings();
  // The id is the same "7" that makeService uses by default, so both services act for one user.
  CustomDictionaryService second(other, *otherSettings, pump, [] { return "7"; });
  bool loaded = false;
  second.loadFromCloud([&] { loaded = true; });
  ASSERT_TRUE(pump.runUntil([&] { return loaded; }));
  EXPECT_EQ(second.syncError(), std::nullopt);
  // The two clients share no settings or secret store, so these words can only have come through
  // the backend.
  EXPECT_EQ(second.words(), (List{"Orvindle", "Aroha", "Kubernetes"}));
  EXPECT_EQ(otherSettings->stringList(CustomDictionaryService::storageKey), second.words());
}

} // namespace
} // namespace orv
