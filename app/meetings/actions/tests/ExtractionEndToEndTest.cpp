// Extraction against a running orvindle-server whose language model is a recording server; the
// client's sent requests are the witness of what was asked.
#include "app/backend/AuthResponse.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/SignupRequest.h"
#include "app/backend/tests/APIClientSupport.h"
#include "app/meetings/actions/ActionsService.h"
#include "app/meetings/actions/MeetingActionExtractor.h"
#include "base/SettingsStore.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace orv {

using Json = nlohmann::json;
using test::RecordingServer;
using Actions = std::vector<MeetingAction>;

// Fixture that puts a real server process between the app's client and the scripted language
// model. A test fills modelItems, makes a note over HTTP and then extracts, so what it sees has
// passed through both the client's and the server's decoding. The recording server, the main queue
// and the list of sent requests come from the base class.
class ExtractionEndToEnd : public test::BackendTest {
protected:
  // The zone is set before the base class, the scripted model and the server process start. A
  // later test compares the zone name in the extract request with this value.
  void SetUp() override {
    setenv("TZ", "Europe/Paris", 1);
    test::BackendTest::SetUp();
    // The one handler plays both model endpoints. A path with "/models" but without "chat" gets
    // the model list, and other requests get a completion whose text is the JSON of modelItems as
    // it stands when the request arrives.
    server.script([this](const RecordingServer::Recorded& r) {
      if (r.target.find("/models") != std::string::npos &&
          r.target.find("chat") == std::string::npos)
        return RecordingServer::modelList({"scripted"});
      std::lock_guard lock(modelMutex);
      return RecordingServer::chatCompletion(Json{{"actions", modelItems}}.dump());
    });
    // Port 0 lets the system pick a free port, so parallel runs do not collide, and the real
    // number has to be read back from the process. The hashing cost is set low because each test
    // signs up a user.
    backend = std::make_unique<test::ServerProcess>(
        std::vector<std::string>{"--port", "0", "--db", (folder.path() / "db.sqlite3").string(),
                                 "--argon2-ops", "1", "--argon2-mem", "8192", "--llm-url",
                                 server.base()},
        folder.path());
    auto port = backend->waitForPort();
    // A fatal failure in SetUp makes GoogleTest skip the test body but still call TearDown, which
    // copes because resetting an empty unique_ptr does nothing.
    ASSERT_TRUE(port) << backend->output();
    backendClient =
        makeClient("http://127.0.0.1:" + std::to_string(*port) + "/functions/v1/orvindle-api");
    // Notes and actions belong to a signed-in user, so an account is made first and its token
    // stored before the service sends anything. The database is new for each test, so the same
    // address can sign up every time.
    auto signedUp = await<AuthResponse>([&](auto done) {
      backendClient->post<AuthResponse>("/api/auth/signup",
                                        SignupRequest{"ann@example.com", "Passw0rd", "Ann", true},
                                        done, false);
    });
    ASSERT_TRUE(signedUp.ok()) << APIClient::describe(signedUp.error());
    keychain.save(signedUp.value().token, KeychainManager::tokenKey);
    service = std::make_unique<ActionsService>(*backendClient);
  }
  // The service was built on the client and therefore goes first, and both go before the base
  // class tears down what they run on.
  void TearDown() override {
    service.reset();
    backendClient.reset();
    test::BackendTest::TearDown();
  }

  // Returns 0 when the request fails. EXPECT is used because ASSERT needs a function that returns
  // void, so the calling test carries on after a failure here.
  int64_t createNote(const std::string& transcript) {
    auto made = await<NoteResponse>([&](auto done) {
      backendClient->post<NoteResponse>("/api/notes", CreateNoteRequest{transcript}, done);
    });
    EXPECT_TRUE(made.ok()) << APIClient::describe(made.error());
    return made.ok() ? made.value().note.id : 0;
  }
  // Runs one extraction on the main queue and waits for its result. The sent list is emptied
  // first, so sentLines afterwards shows this extraction's requests without the signup and the
  // note that came before.
  Outcome<Actions> extract(int64_t noteId, const std::string& transcript, ActionsService& through) {
    {
      // The braces end the lock before the extraction starts, so that recording its requests under
      // the same mutex is not blocked.
      std::lock_guard lock(mutex);
      sent.clear();
    }
    return await<Actions>([&](auto done) {
      // The completion is copied into the task while the arguments are captured by reference,
      // which relies on this call still waiting when the task runs.
      main.post([&, done] {
        MeetingActionExtractor::extract(noteId, transcript, through, main, defaults, done);
      });
    });
  }
  // Cuts each address at the first "/api/", dropping the changing port and the base path: a URL
  // ending in "orvindle-api/api/actions?status=open" becomes "GET /api/actions?status=open". The
  // "-api" of the base path has no slash before it and so does not match.
  std::vector<std::string> sentLines() {
    std::vector<std::string> out;
    for (const auto& r : sentRequests())
      out.push_back(r.method + " " + r.url.substr(r.url.find("/api/")));
    return out;
  }
  // One action as the model writes it, with snake_case keys, unlike the camelCase of the app's own
  // record. Without an app the key is left out instead of being null. The quote repeats the title,
  // so different titles give different ids.
  static Json item(const char* title, const char* priority, std::optional<std::string> app) {
    Json j = {{"title", title},      {"detail", ""},         {"who", "Sam"},
              {"when_hint", ""},     {"priority", priority}, {"kind", "email"},
              {"needs_file", false}, {"quote", title},       {"confidence", 0.5}};
    if (app)
      j["app"] = *app;
    return j;
  }
  // A reference to the extractor's own set of texts known to yield nothing. Tests plant keys in it
  // as well as look them up.
  std::set<std::string>& emptyKeys() { return MeetingActionExtractor::emptyResultKeys(defaults); }

  // Declared first because defaults and the server's database live in this folder. Members are
  // destroyed in reverse order, so the process and the settings are gone before the folder is.
  test::TempFolder folder;
  SettingsStore defaults{folder.path() / "defaults.json"};
  std::unique_ptr<test::ServerProcess> backend;
  std::unique_ptr<APIClient> backendClient;
  std::unique_ptr<ActionsService> service;
  std::mutex modelMutex;
  // Starts as an empty array, so the model finds nothing unless a test says otherwise.
  Json modelItems = Json::array();
};

namespace {

// Text of n characters, for n of at least 1, that trimming cannot shorten, since it starts with a
// letter for n above 1 and ends in "x". For 199 it holds 179 two-byte letters, 19 spaces and the
// "x", which is 378 bytes, so a limit of 200 applied to bytes would take it for long.
std::string charactersOf(size_t n) {
  std::string out;
  // Written as i + 1 < n because n - 1 would wrap around for an unsigned zero.
  for (size_t i = 0; i + 1 < n; ++i)
    out += (i % 10 == 9) ? " " : "é"; // two bytes a character: the count is of characters
  return out + "x";
}

} // namespace

TEST_F(ExtractionEndToEnd, OpenItemsAreTheResultInPriorityOrderWithoutAnExtraction) {
  modelItems =
      Json::array({item("Low one", "low", "Gmail"), item("High one", "high", "whatsapp"),
                   item("Normal one", "normal", std::nullopt), item("High two", "high", "gmail")});
  const int64_t note = createNote("Email Sam and the others about the plan.");
  auto made = await<ActionsService::Items>([&](auto done) { service->extractActions(note, done); });
  ASSERT_TRUE(made.ok()) << APIClient::describe(made.error());
  ASSERT_EQ(made.value().size(), 4u);

  // The key is planted as a known empty result, to show that open items are looked up regardless
  // of it and that finding some takes the key out again.
  const std::string text = "short note";
  emptyKeys().insert(MeetingActionExtractor::cacheKey(note, text));
  auto got = extract(note, text, *service);
  ASSERT_TRUE(got.ok()) << APIClient::describe(got.error());
  EXPECT_EQ(sentLines(), (std::vector<std::string>{"GET /api/actions?status=open&noteId=" +
                                                   std::to_string(note)}));
  std::vector<std::string> titles;
  std::vector<MeetingAction::App> apps;
  for (const auto& a : got.value()) {
    titles.push_back(a.title);
    apps.push_back(a.app);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"High one", "High two", "Normal one", "Low one"}));
  using App = MeetingAction::App;
  // In result order: "whatsapp" and "gmail" are recognised, the third item had no app, and "Gmail"
  // with a capital is not a known value, so the last two are unknown.
  EXPECT_EQ(apps, (std::vector<App>{App::whatsapp, App::gmail, App::unknown, App::unknown}));
  EXPECT_EQ(got.value()[0].who, "Sam");
  EXPECT_DOUBLE_EQ(got.value()[0].confidence, 0.5);
  EXPECT_FALSE(emptyKeys().count(MeetingActionExtractor::cacheKey(note, text)));
}

TEST_F(ExtractionEndToEnd, TheLengthTestCountsTrimmedCharactersAndOnlyLongTextsAreExtracted) {
  const int64_t note = createNote("A long talk.");
  // With the white space this is 206 characters, 4 before and 3 after the 199, so it counts as
  // short only if the trimmed length is measured.
  const std::string shortText = "  \n " + charactersOf(199) + " \t\n";
  auto got = extract(note, shortText, *service);
  ASSERT_TRUE(got.ok()) << APIClient::describe(got.error());
  EXPECT_TRUE(got.value().empty());
  // The single request is the look for open items. No extraction follows for a short text, yet the
  // empty result is remembered.
  EXPECT_EQ(sentLines().size(), 1u);
  EXPECT_TRUE(emptyKeys().count(MeetingActionExtractor::cacheKey(note, shortText)));
  // The key is made from the untrimmed text, so the same words without the surrounding space are a
  // different entry.
  EXPECT_FALSE(emptyKeys().count(MeetingActionExtractor::cacheKey(note, charactersOf(199))));

  // 200 trimmed characters is the shortest length that goes on to the extract request.
  const std::string longText = " " + charactersOf(200) + " ";
  got = extract(note, longText, *service);
  ASSERT_TRUE(got.ok()) << APIClient::describe(got.error());
  const std::string path = std::to_string(note);
  EXPECT_EQ(sentLines(),
            (std::vector<std::string>{"GET /api/actions?status=open&noteId=" + path,
                                      "POST /api/notes/" + path + "/actions/extract"}));
  auto requests = sentRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(Json::parse(requests[1].body.value_or("")), (Json{{"timezone", "Europe/Paris"}}));
  EXPECT_TRUE(got.value().empty()); // the model found nothing
  EXPECT_TRUE(emptyKeys().count(MeetingActionExtractor::cacheKey(note, longText)));
}

TEST_F(ExtractionEndToEnd, AFailedRequestIsPassedOnAndChangesNothing) {
  RecordingServer broken;
  broken.replyAlways({500, R"({"error":"boom"})"});
  auto brokenClient = makeClient(broken.base());
  ActionsService brokenService(*brokenClient);
  const std::string text = "anything";
  emptyKeys().insert(MeetingActionExtractor::cacheKey(3, text));

  // The same request made directly gives the error to compare with, so the test does not depend on
  // its wording.
  auto direct =
      await<ActionsService::Items>([&](auto done) { brokenService.fetchActions("open", 3, done); });
  auto got = extract(3, text, brokenService);
  ASSERT_FALSE(got.ok());
  ASSERT_FALSE(direct.ok());
  EXPECT_EQ(APIClient::describe(got.error()), APIClient::describe(direct.error()));
  EXPECT_TRUE(emptyKeys().count(MeetingActionExtractor::cacheKey(3, text)));

  // An unknown note is the backend's 404, passed on the same way.
  got = extract(987654, charactersOf(250), *service);
  EXPECT_FALSE(got.ok());
  // A failure is not recorded as an empty result, even for a text long enough to be extracted.
  EXPECT_FALSE(emptyKeys().count(MeetingActionExtractor::cacheKey(987654, charactersOf(250))));
}

// The purge is once per process, so the steps run in a fresh copy of this test program (the
// "threadsafe" style starts one), whatever ran before in this one.
TEST_F(ExtractionEndToEnd, TheOldStoredListIsRemovedOncePerProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in the child process, after SetUp has run there too. The first look at the
  // set removes the stored list, and a second list written afterwards must survive a whole
  // extraction. The three flags go to stderr so that a mismatch shows which step went wrong.
  // std::exit does not destroy the fixture, which is why the server is reset by hand.
  EXPECT_EXIT(
      {
        defaults.set("meetingActions.v1", std::string("[]"));
        emptyKeys();
        const bool removedAtFirstLook = !defaults.contains("meetingActions.v1");
        defaults.set("meetingActions.v1", std::string("[]"));
        const bool extracted = extract(createNote("x"), "x", *service).ok();
        const bool keptAfterwards = defaults.contains("meetingActions.v1");
        std::fprintf(stderr, "removed %d extracted %d kept %d\n", removedAtFirstLook, extracted,
                     keptAfterwards);
        backend.reset(); // the server holds the status pipe open until it ends
        std::exit(removedAtFirstLook && extracted && keptAfterwards ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "removed 1 extracted 1 kept 1");
}

TEST(ActionsServicePath, BuildsTheStatusAndNoteQuery) {
  EXPECT_EQ(ActionsService::actionsPath("open", 42), "/api/actions?status=open&noteId=42");
  EXPECT_EQ(ActionsService::actionsPath("done", std::nullopt), "/api/actions?status=done");
  EXPECT_EQ(ActionsService::actionsPath("a b&c", 1), "/api/actions?status=a b&c&noteId=1");
}

// What goes on the wire, read by a recording server.
class ActionsServiceWire : public test::BackendTest {};

TEST_F(ActionsServiceWire, ListAndExtractRequestsAndTheirReplies) {
  setenv("TZ", "Pacific/Auckland", 1);
  // One reply serves both calls, which proves that listing and extracting decode the same way.
  // "Email" with a capital is accepted for this type, whereas the app's MeetingAction record turns
  // it into a task.
  server.replyAlways(
      {200, R"({"actions":[{"id":3,"note_id":7,"title":"Call Jo","kind":"Email"}]})"});
  ActionsService service(*client);
  auto listed = await<ActionsService::Items>(
      [&](auto done) { service.fetchActions("open", std::nullopt, done); });
  ASSERT_TRUE(listed.ok()) << APIClient::describe(listed.error());
  ASSERT_EQ(listed.value().size(), 1u);
  EXPECT_EQ(listed.value()[0].kind, ActionItem::Kind::email);
  auto extracted =
      await<ActionsService::Items>([&](auto done) { service.extractActions(7, done); });
  ASSERT_TRUE(extracted.ok()) << APIClient::describe(extracted.error());
  EXPECT_EQ(extracted.value(), listed.value());

  auto recorded = server.requests();
  ASSERT_EQ(recorded.size(), 2u);
  for (auto& r : recorded)
    r.target = r.target.substr(r.target.find("/api/")); // below the backend's base path
  EXPECT_EQ(recorded[0].method, "GET");
  EXPECT_EQ(recorded[0].target, "/api/actions?status=open");
  EXPECT_EQ(recorded[0].header("authorization"), std::string("Bearer ") + token);
  EXPECT_EQ(recorded[1].method, "POST");
  EXPECT_EQ(recorded[1].target, "/api/notes/7/actions/extract");
  EXPECT_EQ(recorded[1].header("authorization"), std::string("Bearer ") + token);
  EXPECT_EQ(Json::parse(recorded[1].body), (Json{{"timezone", "Pacific/Auckland"}}));

  // A reply without "actions", or with one item that does not decode, fails as a whole.
  for (const char* body :
       {R"({"items":[]})",
        R"({"actions":[{"id":1,"note_id":7,"title":"a"},{"id":2,"note_id":7}]})"}) {
    server.replyAlways({200, body});
    auto failed =
        await<ActionsService::Items>([&](auto done) { service.fetchActions("open", 7, done); });
    EXPECT_FALSE(failed.ok()) << body;
  }
}

} // namespace orv
