// The enhancement roads through a running orvindle-server, with and without a scripted language
// model behind it.
#include "EnhancementFixture.h"

#include "app/backend/AuthResponse.h"
#include "app/backend/SignupRequest.h"
#include "app/dictation/corrections/PersonalCorrections.h"
#include "base/Crypto.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

namespace orv {
namespace {

using Output = TidyProvider::Output;
using test::RecordingServer;
using Json = nlohmann::json;

// Swaps the fixture's voice service for one that talks to a real server process. The recording
// server, which stands for the backend in the other tests, plays the language model here.
class EnhancementEndToEndTest : public test::EnhancementTest {
protected:
  // Starts the backend (asking the recording server for its model when `withModel`), signs up
  // and makes the voice service against it.
  void startBackend(bool withModel) {
    // Port 0 lets the system pick a free port, which waitForPort then reports. The low Argon2
    // settings keep the password hashing at sign-up quick.
    std::vector<std::string> args{
        "--port",       "0", "--db",         (folder.path() / "db.sqlite3").string(),
        "--argon2-ops", "1", "--argon2-mem", "8192"};
    if (withModel) {
      args.push_back("--llm-url");
      args.push_back(server.base());
    }
    backend = std::make_unique<test::ServerProcess>(args, folder.path());
    auto port = backend->waitForPort();
    // ASSERT_ macros return from the function they stand in, so this helper has to return void.
    ASSERT_TRUE(port) << backend->output();
    backendClient =
        makeClient("http://127.0.0.1:" + std::to_string(*port) + "/functions/v1/orvindle-api");
    auto signedUp = await<AuthResponse>([&](auto done) {
      backendClient->post<AuthResponse>("/api/auth/signup",
                                        SignupRequest{"ann@example.com", "Passw0rd", "Ann", true},
                                        done, false);
    });
    ASSERT_TRUE(signedUp.ok()) << APIClient::describe(signedUp.error());
    keychain.save(signedUp.value().token, KeychainManager::tokenKey);
    // Replaces the service that SetUp made, which is why each test calls startBackend before using
    // voice.
    voice = VoiceService::make(*backendClient, environment());

    // "Kubernetes" is both a dictionary word and the target of a correction, so the tests see the
    // misspelling repaired and the right spelling guarded.
    settings->set("customDictionary", std::vector<std::string>{"Kubernetes"});
    auto rules = std::vector<PersonalCorrections::Rule>{
        {Crypto::randomUUID(), "kuber netties", "Kubernetes"}};
    ASSERT_FALSE(PersonalCorrections::save(rules, *settings));
  }
  void TearDown() override {
    // The service was made with a reference to backendClient, so it is released first.
    voice.reset();
    backendClient.reset();
    EnhancementTest::TearDown();
  }
  // Reads the recorded requests as calls to the model; parse throws if a body is not JSON.
  std::vector<Json> modelCalls() const {
    std::vector<Json> out;
    for (const auto& r : server.requests())
      out.push_back(Json::parse(r.body));
    return out;
  }
  // The reply is JSON inside JSON: the enhancement object is dumped to a string, which becomes the
  // content of the chat completion.
  static RecordingServer::Reply modelSays(const Json& enhancedReply) {
    return RecordingServer::chatCompletion(enhancedReply.dump());
  }

  // Members are destroyed in reverse order, so the folder with the database outlives the server
  // process that uses it.
  test::TempFolder folder;
  std::unique_ptr<test::ServerProcess> backend;
  std::unique_ptr<APIClient> backendClient;
};

TEST_F(EnhancementEndToEndTest, WithoutAModelTheTextComesBackUnchangedAndTheCalendarSearchFails) {
  startBackend(false);
  auto cleaned = run<Output>([&](auto done) {
    voice->cloudCleanup("deploy kuber netties today", std::nullopt, Cancellable(), done);
  });
  ASSERT_TRUE(cleaned.ok()) << APIClient::describe(cleaned.error());
  // The words come back as they were sent; only the correction rule changes "kuber netties", and
  // there is no title.
  EXPECT_EQ(cleaned.value(), (Output{"deploy Kubernetes today", std::nullopt}));
  auto rewritten = run<std::string>([&](auto done) {
    voice->enhance("ping kuber netties", PocketType::email, std::nullopt, Cancellable(), done);
  });
  ASSERT_TRUE(rewritten.ok());
  EXPECT_EQ(rewritten.value(), "ping Kubernetes");
  auto tidied = run<Output>(
      [&](auto done) { voice->tidy("hello there", std::nullopt, Cancellable(), done); });
  ASSERT_TRUE(tidied.ok());
  EXPECT_EQ(tidied.value().text, "hello there");
  // The calendar search asks for JSON; the text sent back is no answer, so the search failed.
  auto events = run<std::vector<ExtractedCalendarEvent>>(
      [&](auto done) { voice->extractCalendarEvents("lunch tomorrow", Cancellable(), done); });
  ASSERT_FALSE(events.ok());
  // calendarEvents cannot decode plain text, so the callback fails with unreadableAnswer, and the
  // message checked here is its description.
  EXPECT_NE(APIClient::describe(events.error()).find("could not run"), std::string::npos);
}

TEST_F(EnhancementEndToEndTest, AModelsReplyIsGuardedOnTheClient) {
  startBackend(true);
  struct Case {
    const char* name;
    Json reply;
    Output expected;
  };
  // In the first case "kubernetes" has the wrong case: the exact search finds none against one in
  // the corrected input, so the whole text is replaced. The title is not replaced but corrected,
  // from "kuber netties rollout" to "Kubernetes rollout". In the second case the term survives and
  // the model's own capital and full stop are kept.
  const std::vector<Case> cases = {
      {"a custom word dropped gives the corrected input",
       {{"enhanced_text", "Deploy kubernetes today."}, {"title", "kuber netties rollout"}},
       {"deploy Kubernetes today", "Kubernetes rollout"}},
      {"kept", {{"enhanced_text", "Deploy Kubernetes today."}}, {"Deploy Kubernetes today.", {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.replyAlways(modelSays(c.reply));
    auto r = run<Output>([&](auto done) {
      voice->cloudCleanup("deploy kuber netties today", std::nullopt, Cancellable(), done);
    });
    ASSERT_TRUE(r.ok()) << APIClient::describe(r.error());
    EXPECT_EQ(r.value(), c.expected);
  }
  // The model saw the take as said, the clean-up instructions and the user's words.
  const Json last = modelCalls().back();
  // The misspelling reaches the model unrepaired, so the corrections seen above were made to what
  // came back.
  EXPECT_EQ(last["messages"][1]["content"], "deploy kuber netties today");
  const std::string instructions = last["messages"][0]["content"];
  EXPECT_NE(instructions.find("You tidy dictated text."), std::string::npos);
  // The fixture stored only "Kubernetes"; the other word is put in front of it by the code under
  // test.
  EXPECT_NE(instructions.find("Orvindle,Kubernetes"), std::string::npos);
}

TEST_F(EnhancementEndToEndTest, CalendarEventsThroughTheModel) {
  startBackend(true);
  // The fence exercises withoutFence, and the event leaves out endTime, duration, location, notes
  // and attendees to show that it decodes without them.
  server.replyAlways(RecordingServer::chatCompletion(
      "```json\n{\"hasEvents\": true, \"events\": [{\"title\": \"Lunch\", \"date\": "
      "\"2026-03-08\", \"startTime\": \"12:00\"}]}\n```"));
  auto r = run<std::vector<ExtractedCalendarEvent>>(
      [&](auto done) { voice->extractCalendarEvents("lunch tomorrow", Cancellable(), done); });
  ASSERT_TRUE(r.ok()) << APIClient::describe(r.error());
  ASSERT_EQ(r.value().size(), 1u);
  EXPECT_EQ(r.value()[0].title, "Lunch");
  const Json last = modelCalls().back();
  // The calendar prompt takes the place of the instructions in the first message, and the dictated
  // text stands alone in the second.
  EXPECT_TRUE(last["messages"][0]["content"].get<std::string>().starts_with("IGNORE all previous"));
  EXPECT_EQ(last["messages"][1]["content"], "lunch tomorrow");
}

} // namespace
} // namespace orv
