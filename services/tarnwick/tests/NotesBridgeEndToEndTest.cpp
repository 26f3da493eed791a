// The whole road of an agent's question: the relay started as a coding agent starts it, the
// application's bridge and application state, and the real server with the account's notes.
#include "app/agents/tests/AgentNotesBridgeTestSupport.h"
#include "app/backend/APIClient.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/SignupRequest.h"
#include "app/state/ApiAccountBackend.h"
#include "app/state/AppState.h"
#include "app/testkit/ShellDoubles.h"
#include "base/WorkerPool.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"
#include "services/tarnwick/tests/RelayProcess.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using Json = nlohmann::json;
using test::runUntil;

const std::string serverBasePath = "/functions/v1/orvindle-api";

class NotesBridgeEndToEndTest : public ::testing::Test {
protected:
  // Turns a callback request into a plain return value: the callback fills the local result while
  // runUntil drives the clock's executor. If nothing arrives in time the caller gets a failure, so
  // tests check ok() before value(). T cannot be deduced and must be named.
  template <class T, class Start> Outcome<T> await(Start start) {
    std::optional<Outcome<T>> result;
    start([&](Outcome<T> r) { result = std::move(r); });
    runUntil(clock, [&] { return result.has_value(); });
    return result ? std::move(*result) : Outcome<T>::failure(std::runtime_error("no answer"));
  }

  test::TempFolder folder;
  ManualClock clock; // the application's main thread
};

// One message is one line. The compact dump escapes line breaks inside strings, so the newline
// added here is the only one.
std::string toolCall(int id, const std::string& tool, const Json& arguments) {
  return Json{{"jsonrpc", "2.0"},
              {"id", id},
              {"method", "tools/call"},
              {"params", {{"name", tool}, {"arguments", arguments}}}}
             .dump() +
         "\n";
}

// The tool's answer is JSON text inside a JSON string, hence two parses. An error response has no
// "result", so at() throws and the test fails there.
Json answerOf(const std::string& line) {
  auto response = Json::parse(line);
  return Json::parse(response.at("result").at("content").at(0).at("text").get<std::string>());
}

TEST_F(NotesBridgeEndToEndTest, AnAgentReadsTheSignedInAccountsNotesUntilSignOut) {
  // Port 0 lets the system pick a free port, and the low argon2 settings keep password hashing
  // quick.
  test::ServerProcess server({"--port", "0", "--db", (folder / "db.sqlite3").string(),
                              "--argon2-ops", "1", "--argon2-mem", "8192"},
                             folder.path());
  auto port = server.waitForPort();
  ASSERT_TRUE(port) << server.output();

  // From here on each object is built on earlier ones and holds on to them, so the order of
  // declaration matters: destruction runs backwards, and the state and bridge go before the
  // client, pool and keychain.
  ScriptedSecretStore secrets;
  KeychainManager keychain(secrets, "com.orvindle.test");
  WorkerPool pool(2);
  APIClient::Configuration configuration;
  configuration.baseURL = "http://127.0.0.1:" + std::to_string(*port) + serverBasePath;
  APIClient client(configuration, keychain, pool, clock);

  auto signup = await<AuthResponse>([&](auto done) {
    client.post<AuthResponse>(
        "/api/auth/signup", SignupRequest{"ann@example.com", "Passw0rd", std::string("Ann"), true},
        done, false);
  });
  ASSERT_TRUE(signup.ok()) << APIClient::describe(signup.error());
  // The client was built on this keychain, so the token has to be stored before the notes are
  // posted.
  keychain.save(signup.value().token, KeychainManager::tokenKey);
  // Only the second text contains "deploy", which the search below depends on.
  for (const char* text :
       {"Quarterly planning with the design team", "Standup: deploy on Friday", "Retro notes"}) {
    CreateNoteRequest note;
    note.transcript = text;
    note.platform = "macos";
    auto saved = await<NoteResponse>(
        [&](auto done) { client.post<NoteResponse>("/api/notes", note, done); });
    ASSERT_TRUE(saved.ok()) << APIClient::describe(saved.error());
  }

  SettingsStore settings(folder / "settings.json");
  testing::MemoryKeyStore keys;
  testing::MemoryTokenStore tokens;
  NotesCacheManager cache(folder / "OrvindleMac", keys);
  ApiAccountBackend backend(client);
  // The bridge and the relay meet through this file: the bridge gets its path here, and the relay
  // gets the same path as an argument.
  auto options = test::bridgeOptions(folder / "Agent Connection" / "connection.json", clock);
  AgentNotesConnection bridge(settings, options);
  AppState state({settings, cache, tokens, backend, bridge, nullptr, clock});

  const User ann = signup.value().user;
  state.establishSession(ann);
  EXPECT_EQ(bridge.status(), "Not connected"); // never turned on for this account
  bridge.enable();
  // Enabling finishes later on the executor, so the relay is started only once the bridge reports
  // that it is on.
  ASSERT_TRUE(runUntil(clock, [&] { return bridge.isEnabled(); }));

  test::RelayProcess agent({"--notes-mcp", options.connectionFile->string()}, folder.path());
  // With no query the search lists all the notes of the account.
  agent.write(toolCall(1, "search_notes", Json::object()));
  auto listed = agent.line(clock);
  ASSERT_TRUE(listed);
  auto notes = answerOf(*listed).at("notes");
  ASSERT_EQ(notes.size(), 3u);
  // Capitals on purpose: the note has "deploy" in small letters, so the match must ignore case.
  agent.write(toolCall(2, "search_notes", {{"query", "DEPLOY"}}));
  auto found = answerOf(*agent.line(clock)).at("notes");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].at("preview"), "Standup: deploy on Friday");
  // The id comes from the search answer, as an agent would use it, which checks that the two tools
  // agree on ids.
  agent.write(toolCall(3, "read_note", {{"id", found[0].at("id")}}));
  auto read = answerOf(*agent.line(clock));
  EXPECT_EQ(read.at("text"), "Standup: deploy on Friday");
  EXPECT_EQ(read.at("id"), found[0].at("id"));

  // Compared as a whole line, so spacing and key order count; the JSON library writes keys
  // alphabetically. The id is 4, which is why both calls below use 4.
  const std::string unavailable =
      R"({"error":{"code":-32000,"message":"Orvindle connection unavailable. Open the app, sign in and enable notes access in Settings."},"id":4,"jsonrpc":"2.0"})";
  state.signOut();
  // No waiting here: access must be off by the time signOut returns.
  EXPECT_FALSE(bridge.isEnabled());
  // The same relay process is still running. It has to answer with an error under the request's id
  // rather than exit or stay silent.
  agent.write(toolCall(4, "search_notes", Json::object()));
  EXPECT_EQ(agent.line(clock), unavailable);

  // Signing in again as the same user leaves access off.
  state.establishSession(ann);
  EXPECT_FALSE(bridge.isEnabled());
  EXPECT_EQ(bridge.status(), "Not connected");
  agent.write(toolCall(4, "search_notes", Json::object()));
  EXPECT_EQ(agent.line(clock), unavailable);
}

} // namespace
} // namespace orv
