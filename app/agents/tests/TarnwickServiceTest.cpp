// The real launcher, started on demand by the client, in a private socket folder and data home.
#include "app/agents/TarnwickClient.h"
#include "app/agents/tests/AgentClientTestSupport.h"

#include "app/agents/tests/LauncherTestSupport.h"
#include "app/meetings/MeetingAgentJobClient.h"
#include "base/Crypto.h"
#include "base/StrictJson.h"
#include "base/testing/PrivateXServer.h"
#include "common/AgentCLIError.h"
#include "common/MeetingLiveError.h"
#include "platform/ipc/IpcClient.h"
#include "platform/ipc/IpcFrame.h"
#include "platform/ipc/IpcPeerCheck.h"
#include "platform/ipc/IpcSocketFolder.h"
#include "platform/ipc/tests/IpcTestSupport.h"
#include "services/tarnwick/tests/FakeClaude.h"
#include "services/tarnwick/tests/TarnwickTestSupport.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

using namespace orv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Joined at compile time from adjacent literals, so the macro must expand to a string literal.
const char* const launcherServiceName = ORV_BUNDLE_ID ".Tarnwick";
const fs::path launcherProgram = ORV_TARNWICK;

// Waits in real time, since other processes create these files and the manual clock does not drive
// them. It looks only for existence: a file found here may still be being written. The last check
// also catches a file that appears just at the deadline.
bool awaitFile(const fs::path& path, std::chrono::milliseconds limit = 20s) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  return fs::exists(path);
}

// The createdAt number counts seconds from the start of 2001 in UTC; the handoff test checks its
// conversion. Leaving out the time zone produces a request that fails to decode, as the refusal
// test needs.
std::string requestJSON(const std::string& task = "Ship the fix",
                        const std::string& transcript = "We agreed on Friday.",
                        const std::string& note = "Notes", bool withTimeZone = true) {
  nlohmann::json request = {{"task", task},
                            {"title", "Standup"},
                            {"transcript", transcript},
                            {"noteText", note},
                            {"createdAt", 757382400.25}};
  if (withTimeZone)
    request["timeZone"] = "Europe/Berlin";
  return request.dump();
}

// The arguments are a JSON array kept as text inside a JSON string, so they are encoded twice and
// a bad template is still a valid configuration.
std::string configurationJSON(const std::string& path, const std::string& arguments = "[]") {
  return encodeJson(AgentCLIConfiguration{path, std::nullopt, "", arguments}).text.value();
}

// JSON text of exactly `size` bytes: `json` with spaces before its closing brace.
std::string padded(std::string json, size_t size) {
  // The text must end in its closing brace and be no longer than the wanted size, because the
  // difference is unsigned. For example, {} padded to 5 bytes becomes a brace, three spaces and a
  // brace, which still parses to the same value.
  json.insert(json.size() - 1, std::string(size - json.size(), ' '));
  return json;
}

// A fake agent: records its arguments (NUL-terminated), working folder and environment, and
// writes result.md where it runs.
std::string fakeAgent(const fs::path& record) {
  // Single quotes keep the shell from splitting the path, which must itself hold no single quote.
  // The script writes result.md last, so once that file exists the three record files have been
  // written.
  const std::string r = "'" + record.string() + "'";
  return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > " + r + ".args\n" +
         "env > " + r + ".env\npwd > " + r + ".pwd\necho done > result.md\n";
}

// Runs each test against a launcher process of its own. The first call starts it and it inherits
// the environment of that moment, so PATH, DISPLAY and the other variables must be set before the
// first call; later changes do not reach a running launcher.
class TarnwickServiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!IpcPeerCheck::admitsTestPeers())
      GTEST_SKIP() << "the test program is admitted by the launcher only in builds configured "
                      "with -DORV_IPC_TEST_PEERS=ON (scripts/test.sh)";
    // Saving comes before the first change, or restore would put back the test's values.
    savedEnvironment.save("PATH");
    savedEnvironment.save("XDG_DATA_HOME");
    savedEnvironment.save("ANTHROPIC_API_KEY");
    savedEnvironment.save("OPENAI_API_KEY");
    // Not changed in this method, but a test that needs a real display sets it, and TearDown then
    // restores it.
    savedEnvironment.save("DISPLAY");
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    ::setenv("ANTHROPIC_API_KEY", "sk-secret", 1);
    ::setenv("OPENAI_API_KEY", "sk-other", 1);
    // This folder is not on the PATH set below, so the agent is found through the configured
    // executable path.
    test::writeFile(tools / "bin/claude", fakeAgent(tools / "record"));
    // The fake terminal runs the script it is given, as a terminal window would.
    test::writeFile(tools / "term/x-terminal-emulator",
                    "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\"\n");
    // The fake terminal's folder comes first, so it is chosen before an installed
    // x-terminal-emulator.
    usePath((tools / "term").string() + ":/usr/bin:/bin");
  }
  // Runs after a skipped SetUp too, when nothing was saved and restoring does nothing. Ending the
  // launcher here makes the next test start a new one with its own environment and folders.
  void TearDown() override {
    orv::testing::stopLauncher(launcherServiceName);
    savedEnvironment.restore();
  }
  void usePath(const std::string& path) { ::setenv("PATH", path.c_str(), 1); }

  // Uses the raw call and not the typed launch, so a test can send provider names such as "Claude"
  // and malformed JSON that the typed arguments could not express. A reply with a path is a
  // success; without one, its message becomes the error's text, so tests can compare the
  // launcher's own words.
  Outcome<std::string> launch(const std::string& provider, const std::string& configuration,
                              const std::string& request) {
    test::Delivered<std::string> d;
    client.call({"launch",
                 {{"provider", provider},
                  {"configuration", Crypto::base64(configuration)},
                  {"request", Crypto::base64(request)}},
                 [](const nlohmann::json& reply) {
                   if (reply.contains("path"))
                     return Outcome<std::string>::success(reply["path"].get<std::string>());
                   return Outcome<std::string>::failure(
                       std::runtime_error(reply.value("message", "(none)")));
                 }},
                d.sink());
    EXPECT_TRUE(d.await(clock));
    // A call that delivered nothing becomes a failure with its own text, so the test goes on and
    // reports it without reading an empty optional.
    return d.outcome.value_or(Outcome<std::string>::failure(std::runtime_error("no outcome")));
  }
  // Gives nothing for a reply without a path, a failed call and a missing outcome alike; the
  // placeholder "(none)" stands for the absent path between the two steps.
  std::optional<std::string> locate(const std::string& provider, const std::string& configuration) {
    test::Delivered<std::string> d;
    client.call({"locate",
                 {{"provider", provider}, {"configuration", Crypto::base64(configuration)}},
                 [](const nlohmann::json& reply) {
                   return Outcome<std::string>::success(reply.value("path", "(none)"));
                 }},
                d.sink());
    EXPECT_TRUE(d.await(clock));
    if (!d.outcome || !d.outcome->ok() || d.outcome->value() == "(none)")
      return std::nullopt;
    return d.outcome->value();
  }
  // Goes through the typed client method, so the texts checked here are those a caller of the
  // client would get.
  std::string prepare(const AgentCLIConfiguration& configuration, const AgentCLIRequest& request) {
    test::Delivered<AgentProjectDrafts> d;
    client.prepareProjects(configuration, request, CancellationToken(), d.sink());
    EXPECT_TRUE(d.await(clock));
    return d.outcome ? test::errorText(*d.outcome) : "(no outcome)";
  }
  fs::path handoffRoot() const { return data / "Orvindle" / "Agent Handoffs"; }
  // The handoff root may exist as long as it is empty. The existence test comes first because
  // is_empty throws on a missing path.
  bool nothingOnDisk() const { return !fs::exists(handoffRoot()) || fs::is_empty(handoffRoot()); }
  std::string claude() const { return configurationJSON((tools / "bin/claude").string()); }

  test::PrivateRuntimeDir runtime;
  test::TempFolder data;
  test::TempFolder tools;
  ManualClock clock;
  TarnwickClient client{{launcherServiceName, launcherProgram}, clock, clock};

  orv::testing::SavedEnvironment savedEnvironment;
};

} // namespace

// Pins both limits by their neighbours: a configuration passes at 63,999 bytes and is refused at
// 64,000, and a request is refused at 8,000,000. The provider "Claude" is itself invalid, so
// getting the size text for it at 64,000 bytes shows that size is checked before the provider.
TEST_F(TarnwickServiceTest, SizeLimitsComeFirst) {
  const std::string config63999 = padded(claude(), 63999);
  const std::string config64000 = padded(claude(), 64000);
  const std::string tooLarge = "This handoff is too large. Use a shorter note.";
  EXPECT_EQ(test::errorText(launch("Claude", config63999, requestJSON())),
            AgentCLIError(AgentCLIError::Kind::invalidArguments).description())
      << "63,999 bytes pass the size check";
  EXPECT_EQ(test::errorText(launch("Claude", config64000, requestJSON())), tooLarge);
  EXPECT_EQ(test::errorText(launch("claude", claude(), padded(requestJSON(), 8000000))), tooLarge);
  // Locate carries no error text: the oversized configuration simply finds nothing, while the same
  // one a byte shorter finds the tool.
  EXPECT_EQ(locate("claude", config64000), std::nullopt);
  EXPECT_EQ(locate("claude", config63999), (tools / "bin/claude").string());

  // Each x adds one byte to the encoded JSON, so filling up from the size with an empty path gives
  // exactly 63,999 bytes. The next line asserts this, since the test means nothing if the encoding
  // adds more.
  AgentCLIConfiguration large{std::string(63999 - configurationJSON("").size(), 'x'), {}, "", "[]"};
  ASSERT_EQ(encodeJson(large).text->size(), 63999u);
  EXPECT_EQ(prepare(large, {"t", "", "", "", WallTime(), "UTC"}),
            "Claude Code was not found. Install its CLI or choose the executable path, then sign "
            "in through that CLI.")
      << "63,999 bytes pass the size check";
  // One more byte reaches 64,000, and the answer changes from a tool that was not found to a
  // meeting that is too large.
  large.executablePath += "x";
  EXPECT_EQ(prepare(large, {"t", "", "", "", WallTime(), "UTC"}),
            "This meeting is too large to prepare.");
  EXPECT_TRUE(nothingOnDisk());
}

TEST_F(TarnwickServiceTest, MeetingCallsAreRoutedToTheirWorkers) {
  MeetingAgentJobClient meetings({launcherServiceName, launcherProgram}, clock);
  // The reply data, or "error: " and the helper's text.
  auto call = [&](const std::string& operation, std::string payload) {
    test::Delivered<std::string> d;
    meetings.raw(operation, std::move(payload), 30, d.sink());
    EXPECT_TRUE(d.await(clock));
    try {
      return d.outcome.value().get();
    } catch (const MeetingLiveError& e) {
      return "error: " + e.description();
    } catch (...) {
    }
    return std::string("(no helper error)");
  };
  const std::string missing = "error: The data couldn't be read because it is missing.";
  // Operation names are matched with their case: the second call has a well-formed payload and a
  // real name in capitals, and is still unknown.
  EXPECT_EQ(call("Repos.catalogue", "{}"), "error: Unknown meeting request.");
  EXPECT_EQ(call("JOB.STATUS", "{\"jobID\":\"a\"}"), "error: Unknown meeting request.");
  // A known operation with a payload of 8,000,000 bytes gets the same text as an unknown one.
  EXPECT_EQ(call("repos.catalogue", std::string(8000000, ' ')), "error: Unknown meeting request.");
  EXPECT_TRUE(call("repos.catalogue", "{\"roots\":[]}").starts_with("["));
  EXPECT_EQ(call("repos.catalogue", "{}"), missing);
  EXPECT_EQ(call("calendar.events", "{\"from\":\"2026-01-01T00:00:00Z\"}"), missing);
  // Must stay ahead of the first job call: it shows that the catalogue, calendar and misspelt
  // calls leave the job journal unopened.
  EXPECT_FALSE(fs::exists(data / "Orvindle/Meetings/Jobs"));
  EXPECT_EQ(call("job.status", "{}"), missing);
  // The first job call opens the journal, even with a payload that does not decode.
  EXPECT_TRUE(fs::is_directory(data / "Orvindle/Meetings/Jobs"));
  // An array where an object is expected is a wrong format, while an object lacking a key is
  // missing data; the two have different texts.
  EXPECT_EQ(call("job.cancel", "[]"),
            "error: The data couldn't be read because it isn't in the correct format.");
  EXPECT_EQ(call("job.status", "{\"jobID\":\"none\"}"), "error: This meeting job was not found.");

  // A start outside ~/Code is stored as a blocked job; status and cancel answer it as stored.
  nlohmann::json start = {{"jobID", "job1"},
                          {"sessionID", "s"},
                          {"cardID", "c"},
                          {"repoPath", data.path().string()},
                          {"baseCommit", nullptr},
                          {"task", "Fix it"},
                          {"approvedQuestions", {"Yes?"}},
                          {"evidence", nlohmann::json::array()},
                          {"contentHash", "h"}};
  std::string job = call("job.start", start.dump());
  // With exceptions turned off, a reply that is not JSON gives a discarded value, so the assertion
  // below fails and prints the text.
  auto reply = nlohmann::json::parse(job, nullptr, false);
  ASSERT_TRUE(reply.is_object()) << job;
  EXPECT_EQ(reply["status"], "blocked");
  EXPECT_EQ(reply["blockers"],
            nlohmann::json({"Choose an absolute, standardised repository path inside ~/Code."}));
  std::vector<std::string> keys;
  // Parsed again into the ordered type, which keeps the keys as they stand in the text. The plain
  // type sorts its keys, so checking that one would pass for any order.
  auto ordered = nlohmann::ordered_json::parse(job);
  for (const auto& item : ordered.items())
    keys.push_back(item.key());
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << job;
  std::string finished = reply["finishedAt"];
  // Whole seconds in UTC: a time like 2025-01-01T00:00:00Z has 20 characters, and a fraction would
  // make it longer.
  EXPECT_EQ(finished.size(), 20u);
  EXPECT_EQ(finished.back(), 'Z');
  // Compared as text, so the finish time has to be unchanged too: neither asking for the status
  // nor cancelling rewrites a job that is already blocked.
  EXPECT_EQ(call("job.status", "{\"jobID\":\"job1\"}"), job);
  EXPECT_EQ(call("job.cancel", "{\"jobID\":\"job1\"}"), job);
  EXPECT_TRUE(fs::exists(data / "Orvindle/Meetings/Jobs/job1/job.json"));
  // Takes a required key out of a request that was otherwise accepted, with a new job ID so that
  // the stored job1 cannot answer it.
  start.erase("approvedQuestions");
  start["jobID"] = "job2";
  EXPECT_EQ(call("job.start", start.dump()), missing);
}

TEST_F(TarnwickServiceTest, LocateFindsTheToolOrNothing) {
  EXPECT_EQ(locate("claude", claude()), (tools / "bin/claude").string());
  // The provider name is matched with its case, so the same valid configuration finds nothing
  // under "Claude".
  EXPECT_EQ(locate("Claude", claude()), std::nullopt);
  EXPECT_EQ(locate("claude", "{\"model\":\"\"}"), std::nullopt);
  // A custom agent has no tool name to search for, so an empty path finds nothing, just as a path
  // to a missing file does.
  EXPECT_EQ(locate("custom", configurationJSON("")), std::nullopt);
  EXPECT_EQ(locate("custom", configurationJSON((tools / "missing").string())), std::nullopt);
}

TEST_F(TarnwickServiceTest, LaunchRefusalsWriteNothing) {
  const std::string custom = configurationJSON((tools / "bin/claude").string(), "[\"{prompt}\"]");
  // Each row breaks one thing in an otherwise usable call: the provider's case, the time zone, a
  // blank task, blank transcript and note, a missing executable, and a template with neither
  // placeholder. Blank means whitespace too, as the rows with spaces and line breaks show.
  struct Case {
    std::string provider, configuration, request, text;
  } cases[] = {
      {"Claude", claude(), requestJSON(),
       "Custom arguments must be a JSON array of strings containing {prompt} or {request_file}."},
      {"claude", claude(), requestJSON("t", "x", "y", false),
       "The data couldn't be read because it is missing."},
      {"claude", claude(), requestJSON(" \n "), "Describe what you want the agent to do."},
      {"claude", claude(), requestJSON("t", " ", "\n"), "This note has no text to send yet."},
      {"codex", configurationJSON((tools / "none/codex").string()), requestJSON(),
       "Codex was not found. Install its CLI or choose the executable path, then sign in "
       "through that CLI."},
      {"custom", configurationJSON((tools / "bin/claude").string(), "[\"--model={model}\"]"),
       requestJSON(),
       "Custom arguments must be a JSON array of strings containing {prompt} or {request_file}."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(test::errorText(launch(c.provider, c.configuration, c.request)), c.text)
        << c.provider << " " << c.request;
  // Checked before the successful launch below, which does write a handoff folder.
  EXPECT_TRUE(nothingOnDisk());
  EXPECT_TRUE(launch("custom", custom, requestJSON("t", "said", "")).ok())
      << "a transcript without note text is enough";
}

TEST_F(TarnwickServiceTest, LaunchWritesTheHandoffAndTheTerminalRunsIt) {
  auto reply = launch("claude", claude(), requestJSON());
  ASSERT_TRUE(reply.ok()) << test::errorText(reply);
  const fs::path folder = reply.value();
  // The path in the reply is the handoff folder itself, placed directly under the root.
  EXPECT_EQ(folder.parent_path(), handoffRoot());
  // Only the owner may enter the folder or read the request; the script alone among the two files
  // also has the execute bit, which it needs to be run.
  EXPECT_EQ(test::permissions(folder), 0700u);
  EXPECT_EQ(test::permissions(folder / "request.json"), 0600u);
  EXPECT_EQ(test::permissions(folder / "Open agent.command"), 0700u);
  auto written = nlohmann::json::parse(test::readFile(folder / "request.json"));
  // 757382400 seconds are 8,766 days, the 24 years from 2001 to 2025 with their six leap days, so
  // the date is the first of January 2025. The extra 0.25 s is dropped.
  EXPECT_EQ(written["createdAt"], "2025-01-01T00:00:00Z");

  const fs::path record = tools / "record";
  ASSERT_TRUE(awaitFile(folder / "result.md")) << "the terminal ran the script";
  ASSERT_TRUE(awaitFile(fs::path(record.string() + ".pwd")));
  // The agent was started inside the handoff folder, which is why its relative result.md lands
  // there.
  EXPECT_EQ(test::readFile(record.string() + ".pwd"), folder.string() + "\n");
  std::string args = test::readFile(record.string() + ".args");
  // The length is given because the literal holds NULs and would otherwise end at the first. The
  // 40 bytes are 17 + 1 for the option, 7 + 1 for its value and the first 14 of the prompt.
  EXPECT_TRUE(args.starts_with(std::string("--permission-mode\0default\0Read request.json", 40)))
      << args;
  std::string environment = test::readFile(record.string() + ".env");
  // SetUp put both keys in the environment the launcher inherited, so their absence here shows
  // they were removed on the way to the agent.
  EXPECT_EQ(environment.find("ANTHROPIC_API_KEY"), std::string::npos);
  EXPECT_EQ(environment.find("OPENAI_API_KEY"), std::string::npos);
  // The folder of the agent's executable is put at the front of its PATH, although the launcher's
  // own PATH does not contain it.
  EXPECT_NE(environment.find("PATH=" + (tools / "bin").string() + ":"), std::string::npos);
}

TEST_F(TarnwickServiceTest, NoTerminalKeepsTheFolder) {
  // Set before the first call, so the launcher starts with a PATH on which no terminal can be
  // found. The agent itself is still found by its full path.
  usePath((tools / "nothing-here").string());
  auto reply = launch("claude", claude(), requestJSON());
  EXPECT_EQ(test::errorText(reply),
            "Terminal could not open the handoff. Check that Terminal is installed and try again.");
  // Unlike the refusals, this failure comes after the handoff was written, and the complete folder
  // stays on disk.
  ASSERT_TRUE(fs::exists(handoffRoot()));
  auto folders = std::distance(fs::directory_iterator(handoffRoot()), fs::directory_iterator());
  ASSERT_EQ(folders, 1);
  // Counting used up its own iterator, so a new one is opened; the count of one guarantees that it
  // has an entry to read.
  fs::path folder = fs::directory_iterator(handoffRoot())->path();
  EXPECT_TRUE(fs::exists(folder / "request.json"));
  EXPECT_TRUE(fs::exists(folder / "Open agent.command"));
}

TEST_F(TarnwickServiceTest, XtermUnderXvfbRunsTheAgent) {
  if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xterm") || !fs::exists("/bin/zsh"))
    GTEST_SKIP() << "needs Xvfb, xterm and zsh (scripts/packages.txt)";
  // Lives to the end of the test body, so the display is there while the terminal runs the agent.
  orv::testing::PrivateXServer display("1280x1024x24");
  ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
  ::setenv("DISPLAY", display.display().c_str(), 1);
  fs::create_directories(tools / "xterm");
  fs::create_symlink("/usr/bin/xterm", tools / "xterm/x-terminal-emulator");
  // Replaces the fixture's PATH, leaving out the fake terminal's folder, so the name
  // x-terminal-emulator leads to the real xterm through the link.
  usePath((tools / "xterm").string() + ":/usr/bin:/bin");

  auto reply = launch("claude", claude(), requestJSON());
  ASSERT_TRUE(reply.ok()) << test::errorText(reply);
  EXPECT_TRUE(awaitFile(fs::path(reply.value()) / "result.md", 30s))
      << "the agent wrote result.md in the xterm";
}

TEST_F(TarnwickServiceTest, PreparationRunsClaudeAndEndsWithTheConnection) {
  // These variables are not in the fixture's list, so they are saved here before being set;
  // TearDown restores them with the rest.
  for (const char* name :
       {"FAKE_CLAUDE_RECORD", "FAKE_CLAUDE_MODE", "FAKE_CLAUDE_STREAM", "FAKE_CLAUDE_TICKS"})
    savedEnvironment.save(name);
  // The launcher inherits this environment when the first call starts it.
  const fs::path fake = test::installFakeClaude(tools / "prep");
  fs::create_directories(tools / "prep-record");
  ::setenv("FAKE_CLAUDE_RECORD", (tools / "prep-record").c_str(), 1);
  ::setenv("FAKE_CLAUDE_MODE", "json", 1);
  ::setenv("FAKE_CLAUDE_STREAM", (tools / "answer.json").c_str(), 1);
  ::setenv("FAKE_CLAUDE_TICKS", "0", 1);
  nlohmann::json draft = {{"id", "a"},
                          {"title", "Site"},
                          {"prompt", "Ship it"},
                          {"contextSources", {"https://drive/x"}},
                          {"missingContext", nlohmann::json::array()}};
  nlohmann::json answer = {
      {"is_error", false},
      {"structured_output",
       {{"summary", "One"}, {"projects", {draft}}, {"warnings", nlohmann::json::array()}}}};
  // Only the file's path goes through the environment, so its contents may be written after the
  // variable is set, as long as that is before the call that reads it.
  test::writeFile(tools / "answer.json", answer.dump(), 0644);
  AgentCLIConfiguration configuration{fake.string(), std::nullopt, "", "[]"};
  // Lists the launcher's working folders by their name prefix in the private runtime folder, so
  // runs outside this test are not counted.
  auto workingFolders = [&] {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(runtime.path))
      if (entry.path().filename().string().starts_with("Orvindle-Preparation-"))
        out.push_back(entry.path());
    return out;
  };

  test::Delivered<AgentProjectDrafts> prepared;
  client.prepareProjects(configuration, {"", "Sync", "We ship.", "", WallTime(), "UTC"},
                         CancellationToken(), prepared.sink());
  ASSERT_TRUE(prepared.await(clock));
  ASSERT_TRUE(prepared.outcome->ok()) << test::errorText(*prepared.outcome);
  // Read with a bounds check, so an answer without projects throws and fails the test.
  EXPECT_EQ(prepared.outcome->value().projects.at(0).contextSources,
            std::vector<std::string>{"https://drive/x"});
  EXPECT_EQ(prepare(configuration, {"t", "Sync", " ", "\n", WallTime(), "UTC"}),
            "This note has no text to send yet.");
  // Checked without waiting: by the time a reply is delivered, the folder of a finished run must
  // be gone, and the refused run must have left none.
  EXPECT_TRUE(workingFolders().empty());

  // Cancelling the calling task closes the connection, which stops the running child.
  test::writeFile(tools / "prep/claude",
                  "#!/bin/sh\n: > \"$FAKE_CLAUDE_RECORD/started\"\nexec sleep 60\n", 0755);
  // The fake agent has been replaced by one that reports its start and then sleeps. Because of
  // exec, sleep takes over the shell's process, so stopping the child stops the sleep itself. Its
  // 60 s outlast the 10 s allowed below, so a vanished folder means the run was stopped and did
  // not just finish.
  CancellationToken cancellation;
  test::Delivered<AgentProjectDrafts> cancelled;
  client.prepareProjects(configuration, {"", "Sync", "We ship.", "", WallTime(), "UTC"},
                         cancellation, cancelled.sink());
  // Cancelling before the child runs would not test that it gets stopped, so the marker file is
  // awaited first.
  ASSERT_TRUE(awaitFile(tools / "prep-record/started"));
  ASSERT_EQ(workingFolders().size(), 1u);
  cancellation.cancel();
  ASSERT_TRUE(cancelled.await(clock));
  EXPECT_EQ(test::errorText(*cancelled.outcome), CancellationError().what());
  // The client has its outcome as soon as it cancels, while the launcher cleans up in its own
  // process afterwards, so the folder's removal is polled in real time.
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!workingFolders().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(workingFolders().empty()) << "the launcher stopped the run and removed its folder";
}

namespace {

// A "VmRSS" or "VmHWM" figure of /proc/<pid>/status, in kB.
long launcherMemoryKb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0)
      return std::stol(line.substr(field.size() + 1));
  return -1;
}

} // namespace

// Sends valid but costly frames straight to the launcher's socket and bounds both its peak memory
// and what it still holds afterwards. It bypasses the client, and reads the process's own figures
// from /proc.
TEST_F(TarnwickServiceTest, FramesThatWouldGrowOnceParsedLeaveTheServicesMemoryAlone) {
  ASSERT_EQ(locate("claude", claude()), (tools / "bin/claude").string()); // started on demand
  const fs::path socket = IpcSocketFolder::socketPath(launcherServiceName);
  // Returns an empty descriptor when connecting fails, so callers test the result. Copying one
  // byte less than the field holds keeps the zero that the initialiser put at the end of the path.
  auto connect = [&] {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      fd.reset();
    return fd;
  };
  // A short connection just to learn the service's process ID from the socket's peer; it is closed
  // before the measuring starts.
  UniqueFd probe = connect();
  ASSERT_TRUE(probe);
  const pid_t service = IpcPeer::of(probe.get())->pid;
  probe.reset();
  // Writing 5 to clear_refs resets the peak resident size to the current one, so the peak read
  // later leaves out whatever start-up needed. The temporary stream writes and closes at the end
  // of the statement, before the idle figure is taken.
  std::ofstream("/proc/" + std::to_string(service) + "/clear_refs") << "5";
  const long idleKb = launcherMemoryKb(service, "VmRSS");
  // Also stops the test when the figure could not be read, as that gives -1.
  ASSERT_GT(idleKb, 0);

  // Four connections at once, each with 16 MB of empty objects (some 500 MB of tree each).
  std::string body = R"({"call":1,"method":"locate","args":{"junk":[{})";
  // Each step adds 3 bytes, so the loop overshoots its bound by at most 2, and the closing 3 bytes
  // leave the body at least 11 short of the maximum. The frame is thus within the length limit,
  // and its length alone is no ground for refusing it.
  while (body.size() < IpcFrame::maxBytes - 16)
    body += ",{}";
  body += "]}}";
  // The length goes first as four bytes, highest first: a body of 0x00ABCDEF bytes starts with 00
  // AB CD EF. The braces make a string of exactly these four characters, zeros included.
  std::string frame{char(body.size() >> 24), char(body.size() >> 16), char(body.size() >> 8),
                    char(body.size())};
  frame += body;
  std::atomic<int> closed{0};
  std::vector<std::thread> hostile;
  // The threads share the frame and the counter by reference, so they must be joined before either
  // goes out of scope.
  for (int i = 0; i < 4; ++i)
    hostile.emplace_back([&] {
      UniqueFd fd = connect();
      for (size_t sent = 0; fd && sent < frame.size();) {
        // A send may take only part of the frame, so the loop goes on from where it stopped. An
        // error ends it quietly, because the service may close the connection before the whole
        // frame is sent; MSG_NOSIGNAL keeps that from killing the test with SIGPIPE.
        ssize_t n = ::send(fd.get(), frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
          break;
        sent += size_t(n);
      }
      if (!fd)
        return;
      // Waits for the service's side to end. Only a closed connection counts; a reply frame would
      // not, so the total of four means that none of these calls was answered.
      if (IpcFrame::read(fd.get()).status == IpcFrame::Status::closed)
        ++closed;
    });
  for (auto& t : hostile)
    t.join();
  EXPECT_EQ(closed, 4);
  // Generous bounds: unbounded, four such frames took the service past 2 GB.
  EXPECT_LT(launcherMemoryKb(service, "VmHWM"), idleKb + 200 * 1024) << "idle " << idleKb;
  // Gives the service up to 100 x 100 ms = 10 s to fall within 40 MB of its idle size, and stops
  // as soon as it does. The last reading is kept for the check below.
  long nowKb = 0;
  for (int i = 0; i < 100 && (nowKb = launcherMemoryKb(service, "VmRSS")) > idleKb + 40 * 1024; ++i)
    std::this_thread::sleep_for(100ms);
  EXPECT_LT(nowKb, idleKb + 40 * 1024) << "still held 10 s later; idle " << idleKb << " kB";
  // The same service answers on.
  EXPECT_EQ(locate("claude", claude()), (tools / "bin/claude").string());
  // The locate call above could have started a new launcher had the old one died, so the process
  // ID is compared with the first one.
  UniqueFd again = connect();
  ASSERT_TRUE(again);
  EXPECT_EQ(IpcPeer::of(again.get())->pid, service);
}
