// A recording re-formatted through a running orvindle-server whose language model is a
// scripted OpenAI-compatible server on 127.0.0.1, then saved as a note.
#include "ReformatterFixture.h"

#include "app/backend/AuthResponse.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/NotesResponse.h"
#include "app/backend/SignupRequest.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

namespace orv {
namespace {

using test::RecordingServer;
using Json = nlohmann::json;

// Two servers take part: the fixture's scripted one plays the language model, and the backend
// process sits between it and the clients.
class ReformatEndToEndTest : public test::ReformatterTest {
protected:
  // Users go before what they use: the reformatter was built over the voice service, and the voice
  // service over backendClient. The base class then finds the reformatter already empty, and its
  // reset does nothing.
  void TearDown() override {
    reformatter.reset();
    voice.reset();
    backendClient.reset();
    ReformatterTest::TearDown();
  }

  // Members are destroyed in reverse order, so the folder holding the database outlives the server
  // process that has it open.
  test::TempFolder folder;
  std::unique_ptr<test::ServerProcess> backend;
  std::unique_ptr<APIClient> backendClient;
};

TEST_F(ReformatEndToEndTest, ATranscriptReformattedIntoAnEmailIsSavedWithTheNewText) {
  // Port 0 lets the system pick a free port, which is why the client's address can be built only
  // after waitForPort has returned.
  const std::vector<std::string> args{
      "--port",       "0",          "--db",         (folder.path() / "db.sqlite3").string(),
      "--argon2-ops", "1",          "--argon2-mem", "8192",
      "--llm-url",    server.base()};
  backend = std::make_unique<test::ServerProcess>(args, folder.path());
  auto port = backend->waitForPort();
  ASSERT_TRUE(port) << backend->output();
  backendClient =
      makeClient("http://127.0.0.1:" + std::to_string(*port) + "/functions/v1/orvindle-api");
  auto signedUp = await<AuthResponse>([&](auto done) {
    backendClient->post<AuthResponse>(
        "/api/auth/signup", SignupRequest{"ann@example.com", "Passw0rd", "Ann", true}, done, false);
  });
  ASSERT_TRUE(signedUp.ok()) << APIClient::describe(signedUp.error());
  keychain.save(signedUp.value().token, KeychainManager::tokenKey);
  // SetUp built its reformatter over an earlier voice service. makeReformatter has to follow this
  // assignment so that the new one is handed the service that talks to the backend process.
  voice = VoiceService::make(*backendClient, environment());
  makeReformatter();

  // The model writes an e-mail for the "email" pocket type and a plain note for the others.
  server.script([](const RecordingServer::Recorded& r) {
    // The answer depends on the system prompt alone: the phrase below occurs for the e-mail type.
    // Other replies carry no title.
    const std::string system = Json::parse(r.body)["messages"][0]["content"];
    const bool email = system.find("as a finished email.") != std::string::npos;
    Json reply = email ? Json{{"enhanced_text", "Hi Sam,\n\nThe deck ships Friday.\n\nAnn"},
                              {"title", "Deck ships Friday"}}
                       : Json{{"enhanced_text", "The deck ships Friday."}};
    return RecordingServer::chatCompletion(reply.dump());
  });
  const std::string transcript = "tell sam the deck ships friday";
  finish(transcript, "Deck");
  // Customising prepares the output types ahead of any choice: five results from five model
  // requests. The wait is 30 seconds instead of the usual 10.
  reformatter->customise();
  ASSERT_TRUE(pumpUntil([this] { return preparationDone(); }, 30));
  ASSERT_EQ(reformatter->preProcessedResults().size(), 5u);
  EXPECT_EQ(server.count(), 5u);
  // The e-mail was already prepared, so choosing it must not reach the model again; the request
  // count stays at five.
  reformatter->chooseOutputType(OutputType::email);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(server.count(), 5u);
  ASSERT_EQ(screen.editableText, "Hi Sam,\n\nThe deck ships Friday.\n\nAnn");
  EXPECT_EQ(screen.editableTitle, "Deck ships Friday");
  EXPECT_EQ(pasteboard.current, screen.editableText);

  // Saved as the screen saves: the plain transcript, and the editor's text as the enhanced.
  CreateNoteRequest create;
  // The transcript comes from the done state, which must still hold the spoken words after the
  // editor's text was replaced.
  create.transcript = screen.done->transcript;
  create.title = screen.editableTitle;
  create.enhancedText = screen.editableText;
  create.platform = "macos";
  auto saved = await<NoteResponse>(
      [&](auto done) { backendClient->post<NoteResponse>("/api/notes", create, done); });
  ASSERT_TRUE(saved.ok()) << APIClient::describe(saved.error());
  auto listed = await<NotesResponse>(
      [&](auto done) { backendClient->get<NotesResponse>("/api/notes", done); });
  ASSERT_TRUE(listed.ok()) << APIClient::describe(listed.error());
  // This has to be an ASSERT, because the next line takes a reference to the first element.
  ASSERT_EQ(listed.value().notes.size(), 1u);
  const Note& note = listed.value().notes[0];
  EXPECT_EQ(note.transcript, transcript);
  EXPECT_EQ(note.enhancedText, "Hi Sam,\n\nThe deck ships Friday.\n\nAnn");
  EXPECT_EQ(note.title, "Deck ships Friday");
}

} // namespace
} // namespace orv
