// The project preparation with the fake `claude` as a real child process, in a private runtime
// folder.
#include "services/tarnwick/AgentProjectPreparationRunner.h"
#include "services/tarnwick/Tarnwick.h"
#include "services/tarnwick/tests/FakeClaude.h"

#include "base/CancellationToken.h"
#include "base/DecodeError.h"
#include "common/AgentCLIError.h"
#include "platform/ipc/tests/IpcTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace orv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Preparation = AgentProjectPreparationRunner;
using json = nlohmann::json;

namespace {

// Only the transcript has text by default, so the other fields can be tested one at a time. The
// title and the time zone both contain a "/" to exercise the escaping, and the half second shows
// that fractions survive.
AgentCLIRequest meetingRequest(std::string task = "", std::string transcript = "We ship on Friday.",
                               std::string note = "") {
  return {std::move(task),
          "Weekly sync/plan",
          std::move(transcript),
          std::move(note),
          AgentCLIRequest::fromReferenceSeconds(757382400.5),
          "Europe/Berlin"};
}

// Both arrays are present but empty, so a case built from this can only be refused for its id,
// title, prompt or the number of drafts.
json draftJSON(const std::string& id, const std::string& title = "Site",
               const std::string& prompt = "Ship it") {
  return {{"id", id},
          {"title", title},
          {"prompt", prompt},
          {"contextSources", json::array()},
          {"missingContext", json::array()}};
}

// `extra` is merged at the top level after the defaults are set, so its keys replace theirs:
// {"is_error", true} overrides the false above it. The merge is not deep; an extra
// "structured_output" would replace the whole object.
json answerWith(json projects, json extra = json::object()) {
  json answer = {
      {"type", "result"},
      {"is_error", false},
      {"structured_output",
       {{"summary", "Two projects"}, {"projects", projects}, {"warnings", {"No Drive"}}}}};
  answer.update(extra);
  return answer;
}

// Braced drafts are always an array: `json{one}` copies `one` under some compilers.
json answerWith(std::initializer_list<json> projects, json extra = json::object()) {
  // The explicit json argument selects the overload above, so this one does not call itself.
  return answerWith(json(json::array_t(projects)), std::move(extra));
}

// Each NUL closes one entry, so empty arguments are kept: "a\0\0b\0" gives "a", "" and "b". Bytes
// after the last NUL are dropped.
std::vector<std::string> nulSeparated(const std::string& bytes) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t nul; (nul = bytes.find('\0', from)) != std::string::npos; from = nul + 1)
    out.push_back(bytes.substr(from, nul - from));
  return out;
}

// What a call throws, as the text the launcher replies.
template <class F> std::string preparationThrown(F f) {
  // The result of `f` is discarded; only whether it throws matters. std::current_exception() has
  // to be called inside the handler, where the exception is still the current one.
  try {
    f();
  } catch (...) {
    return Tarnwick::preparationReplyText(std::current_exception());
  }
  return "(success)";
}

TEST(AgentProjectPreparationTextTest, PromptSchemaAndArguments) {
  // The exact sizes pin the wording: an edit to the text or the schema has to update these numbers
  // as well.
  EXPECT_EQ(Preparation::preparationText().size(), 1443u);
  // The text ends in "JSON:" without a line break, so 17 breaks make 18 lines. Begin and end come
  // from separate calls, so both have to refer to the same stored text.
  EXPECT_EQ(std::count(Preparation::preparationText().begin(), Preparation::preparationText().end(),
                       '\n'),
            17);
  EXPECT_TRUE(
      Preparation::preparationText().ends_with("facts.\nReturn ONLY the requested structured "
                                               "output. Use stable short unique IDs per "
                                               "project.\n\nMeeting request JSON:"));
  EXPECT_EQ(Preparation::preparationSchema().size(), 565u);
  EXPECT_TRUE(Preparation::preparationSchema().starts_with(
      R"({"type":"object","additionalProperties":false,"required":["summary","projects","warnings"],"properties":{"summary":{"type":"string"},"warnings":)"));

  // The request follows at once: compact, in field order, untrimmed, "/" escaped.
  std::string prompt = Preparation::preparationPrompt(meetingRequest(" Task \n"));
  // Cutting the prompt at the length of the fixed text also proves that no separator stands
  // between the two.
  EXPECT_EQ(prompt.substr(Preparation::preparationText().size()),
            R"({"task":" Task \n","title":"Weekly sync\/plan","transcript":"We ship on Friday.",)"
            R"("noteText":"","createdAt":757382400.5,"timeZone":"Europe\/Berlin"})");
  // A note without a transcript is enough. The 125 bytes are the whole JSON object, including the
  // two backslashes that escape the slashes.
  EXPECT_EQ(Preparation::preparationPrompt(meetingRequest("", "", "note")).size(),
            Preparation::preparationText().size() + 125);
  // Whitespace counts as no text, and the task "t" does not make up for a missing transcript and
  // note. The init captures give the lambda ordinary variables, because not every compiler lets it
  // capture structured bindings.
  for (auto [transcript, note] : {std::pair{"", ""}, std::pair{" \n", "\t "}})
    EXPECT_EQ(preparationThrown(
                  [&, transcript = transcript, note = note] {
                    Preparation::preparationPrompt(meetingRequest("t", transcript, note));
                  }),
              "This note has no text to send yet.");

  auto arguments = Preparation::preparationArguments({"", std::nullopt, " opus \n", "[]"});
  // An assertion that stops the test, since the checks below index up to the last argument: 9
  // fixed ones at 0 to 8, flags and values at 9 to 16, and 6 more from 17 on.
  ASSERT_EQ(arguments.size(), 23u);
  const std::vector<std::string> fixed = {"--print",
                                          "--output-format",
                                          "json",
                                          "--json-schema",
                                          Preparation::preparationSchema(),
                                          "--permission-mode",
                                          "dontAsk",
                                          "--tools",
                                          "Read,Glob,Grep,ToolSearch"};
  EXPECT_EQ(std::vector<std::string>(arguments.begin(), arguments.begin() + 9), fixed);
  EXPECT_EQ(arguments[10].substr(0, 46), "Read,Glob,Grep,ToolSearch,mcp__claude_ai_Googl");
  EXPECT_TRUE(arguments[12].starts_with("Bash,Write,Edit,NotebookEdit,Agent,Task,Skill,"));
  EXPECT_TRUE(arguments[12].ends_with(",mcp__claude_ai_Google_Drive__download_file_content"));
  EXPECT_EQ(arguments[13], "--setting-sources");
  // The empty value has to remain an argument of its own; if it were dropped, the next flag would
  // stand in its place.
  EXPECT_EQ(arguments[14], "");
  EXPECT_TRUE(arguments[16].starts_with(
      R"({"disableAllHooks":true,"permissions":{"allow":["Read","Glob",)"))
      << arguments[16];
  // The model " opus \n" arrives trimmed. It comes last because it is the optional part.
  EXPECT_EQ(std::vector<std::string>(arguments.begin() + 17, arguments.end()),
            (std::vector<std::string>{"--no-session-persistence", "--no-chrome", "--max-turns",
                                      "20", "--model", "opus"}));
  // A blank model drops both the flag and its value, so 23 arguments become 21.
  EXPECT_EQ(Preparation::preparationArguments({"", std::nullopt, " \n", "[]"}).size(), 21u);
  // The explicit length keeps the NUL inside the string; from the literal alone it would end at
  // "op". A NUL cannot be passed on, as a process receives its arguments as NUL-terminated
  // strings.
  EXPECT_EQ(preparationThrown([] {
              Preparation::preparationArguments({"", std::nullopt, std::string("op\0us", 5), "[]"});
            }),
            AgentCLIError(AgentCLIError::Kind::invalidArguments).description());
}

TEST(AgentProjectPreparationTextTest, OutputOfASuccessfulRun) {
  const std::string incomplete = Preparation::incompleteText;
  const std::string invalid = Preparation::invalidDraftsText;
  // The ids p0 to p20 are distinct, so the number of drafts is the only reason for a refusal.
  // Without the last one, the 20 that remain are accepted.
  json twentyOne = json::array();
  for (int i = 0; i < 21; ++i)
    twentyOne.push_back(draftJSON("p" + std::to_string(i)));
  json twenty = twentyOne;
  twenty.erase(twenty.end() - 1);
  // An empty project list is valid, and only a boolean true in "is_error" marks a failure: the
  // string "yes" passes. The 4,000,001 spaces give the incomplete text and not a decoder error, so
  // the length is judged before the JSON is parsed. Repeated ids and blank titles or prompts make
  // the drafts invalid.
  struct PreparationCase {
    std::string output, expected;
  } cases[] = {
      {answerWith({draftJSON("a"), draftJSON("b")}).dump(), "(success)"},
      {answerWith(json::array()).dump(), "(success)"},
      {answerWith(twenty).dump(), "(success)"},
      {answerWith({draftJSON("a")}, {{"is_error", "yes"}}).dump(), "(success)"},
      {answerWith({draftJSON("a")}, {{"is_error", true}}).dump(), incomplete},
      {std::string(4000001, ' '), incomplete},
      {"[1]", incomplete},
      {json{{"is_error", false}}.dump(), incomplete},
      {json{{"structured_output", "text"}}.dump(), incomplete},
      {answerWith(twentyOne).dump(), invalid},
      {answerWith({draftJSON("a"), draftJSON("a")}).dump(), invalid},
      {answerWith({draftJSON("")}).dump(), invalid},
      {answerWith({draftJSON("a", " \n ")}).dump(), invalid},
      {answerWith({draftJSON("a", "Site", "\t")}).dump(), invalid},
  };
  for (const auto& c : cases)
    EXPECT_EQ(preparationThrown([&] { Preparation::parsePreparationOutput(c.output); }), c.expected)
        << c.output.substr(0, 200);

  // Ids are compared as they are; drafts come back untrimmed and in order.
  auto drafts = Preparation::parsePreparationOutput(
      answerWith({draftJSON(" a"), draftJSON("a", " T ", " P ")}).dump());
  ASSERT_EQ(drafts.projects.size(), 2u);
  EXPECT_EQ(drafts.projects[1].title, " T ");
  EXPECT_EQ(drafts.projects[1].prompt, " P ");
  EXPECT_EQ(drafts.warnings, std::vector<std::string>{"No Drive"});

  // Bad JSON and a structured output of the wrong shape pass the decoder's error on.
  EXPECT_THROW(Preparation::parsePreparationOutput("{"), DecodeError);
  // An object that lacks "projects" and "warnings" reaches the decoder, whereas the plain string
  // in the cases above is already turned away as incomplete.
  EXPECT_THROW(
      Preparation::parsePreparationOutput(json{{"structured_output", {{"summary", "s"}}}}.dump()),
      DecodeError);
}

TEST(AgentProjectPreparationTextTest, OutputOfAFailedRun) {
  const std::string generic = Preparation::genericFailureText;
  // Takes any JSON value, so that a "result" that is not a string, such as 7, can be tried too.
  auto result = [](json value) { return json{{"is_error", true}, {"result", value}}.dump(); };
  // Known messages are matched by case and from the first character: "not logged in" and " Not
  // logged in" both fall back to the generic text. So does output that is not a JSON object, and
  // so does the last case, which begins with a known message but is too long.
  struct FailureCase {
    std::string output, expected;
  } cases[] = {
      {result("You've hit your session limit · resets 5pm"), Preparation::usageLimitText},
      {result("You've hit your weekly limit"), Preparation::usageLimitText},
      {result("Not logged in · Please run /login"), Preparation::signInText},
      {result("Invalid API key · Fix external API key"), Preparation::signInText},
      {result("not logged in"), generic},
      {result(" Not logged in"), generic},
      {result("Something else"), generic},
      {result(7), generic},
      {json{{"is_error", true}}.dump(), generic},
      {"[\"Not logged in\"]", generic},
      {"Not logged in", generic},
      {"", generic},
      {result("Not logged in" + std::string(4000000, ' ')), generic},
  };
  for (const auto& c : cases) {
    // The error is returned, not thrown. Domain and code stay the same for every cause, so only
    // the description tells them apart.
    DomainError error = Preparation::preparationFailure(c.output);
    EXPECT_EQ(error.description(), c.expected) << c.output.substr(0, 80);
    EXPECT_EQ(error.domain, "AgentProjectPreparation");
    EXPECT_EQ(error.code, 1);
  }
}

// Runs the real runner against the fake executable. A test steers the child through environment
// variables and answer.json, then reads what the child left in the record folder. The environment
// belongs to the whole process, so SetUp saves and clears it and TearDown puts it back.
class AgentProjectPreparationRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name :
         {"PATH", "FAKE_CLAUDE_RECORD", "FAKE_CLAUDE_MODE", "FAKE_CLAUDE_STREAM",
          "FAKE_CLAUDE_TICKS", "FAKE_CLAUDE_IGNORE_TERM", "FAKE_CLAUDE_EXIT",
          "FAKE_CLAUDE_OUT_BYTES", "FAKE_CLAUDE_ERR_BYTES", "ANTHROPIC_API_KEY"}) {
      const char* value = std::getenv(name);
      // The value is copied before the variable is removed, because the pointer from getenv may
      // not outlive that. An empty optional means the variable was not set, which differs from an
      // empty value.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    // The fake's folder goes first in PATH so that its `claude` is found before any installed one.
    // The system folders stay because the script itself needs tools such as cat, env and sleep.
    fake = test::installFakeClaude(tools / "bin");
    fs::create_directories(record.path());
    ::setenv("PATH", ((tools / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    ::setenv("FAKE_CLAUDE_RECORD", record.path().c_str(), 1);
    ::setenv("FAKE_CLAUDE_MODE", "json", 1);
    ::setenv("FAKE_CLAUDE_STREAM", (tools / "answer.json").c_str(), 1);
    ::setenv("ANTHROPIC_API_KEY", "sk-hidden", 1);
    answer(answerWith({draftJSON("a"), draftJSON("b", "App")}).dump());
  }
  void TearDown() override {
    for (auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    // The fixture's members still exist here, so this sees what the runs themselves left behind,
    // before any destructor could tidy up.
    EXPECT_TRUE(workingFolders().empty()) << "every working folder is removed";
  }
  // The child reads this file only at the end of its run, after its pauses, so a new text applies
  // to the next run that gets that far.
  void answer(const std::string& text) { test::writeFile(tools / "answer.json", text, 0644); }
  // Directory order is unspecified, so callers that take the first entry rely on exactly one run
  // having left such a file.
  std::vector<fs::path> recorded(const std::string& suffix) const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(record.path()))
      if (entry.path().filename().string().ends_with(suffix))
        out.push_back(entry.path());
    return out;
  }
  std::vector<fs::path> workingFolders() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(runtime.path))
      if (entry.path().filename().string().starts_with(Preparation::folderPrefix))
        out.push_back(entry.path());
    return out;
  }
  // With no executable path the runner searches PATH. The "{prompt}" template has no effect on a
  // preparation: the arguments number 23 as with "[]", and the prompt arrives on standard input.
  AgentCLIConfiguration configuration(std::string model = "") const {
    return {"", std::nullopt, std::move(model), "[\"{prompt}\"]"};
  }
  // Blocks until the preparation has ended. The timeout is in seconds.
  std::string prepared(const AgentCLIRequest& request, double timeout = 30) {
    return preparationThrown([&] { runner.prepare(configuration(), request, timeout); });
  }
  // Polls for up to 10 s (2000 times 5 ms). The script creates the file before its pauses, so its
  // existence means that the child is running, though it may not be fully written yet.
  bool awaitRun() const {
    for (int i = 0; i < 2000 && recorded(".args").empty(); ++i)
      std::this_thread::sleep_for(5ms);
    return !recorded(".args").empty();
  }

  // Declared before the runner, so the runtime folder exists when the runner is built and is
  // destroyed after it.
  test::PrivateRuntimeDir runtime;
  test::TempFolder tools;
  test::TempFolder record;
  fs::path fake;
  Preparation runner;

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(AgentProjectPreparationRunTest, AnEmptyTaskWithATranscriptIsPrepared) {
  auto drafts = runner.prepare(configuration("  sonnet "), meetingRequest(""), 30);
  ASSERT_EQ(drafts.projects.size(), 2u);
  EXPECT_EQ(drafts.projects[1].title, "App");

  auto arguments = nulSeparated(test::readFile(recorded(".args").at(0)));
  ASSERT_EQ(arguments.size(), 23u);
  EXPECT_EQ(arguments[21], "--model");
  EXPECT_EQ(arguments[22], "sonnet");
  // The prompt has to arrive byte for byte on standard input.
  EXPECT_EQ(test::readFile(recorded(".stdin").at(0)),
            Preparation::preparationPrompt(meetingRequest("")));
  std::string pwd = test::readFile(recorded(".pwd").at(0));
  EXPECT_TRUE(pwd.starts_with((runtime.path / Preparation::folderPrefix).string())) << pwd;
  // `pwd` ends its output with a line break, so 37 leaves 36 characters for the part of the folder
  // name after the prefix.
  EXPECT_EQ(pwd.size(), (runtime.path / Preparation::folderPrefix).string().size() + 37);
  std::string environment = test::readFile(recorded(".env").at(0));
  // SetUp put this key into the parent's environment, so its absence shows that the runner
  // withholds it from the child.
  EXPECT_EQ(environment.find("ANTHROPIC_API_KEY"), std::string::npos);
  // The leading line break ties the match to the start of a line, so a variable whose name merely
  // ends in PATH does not count.
  EXPECT_NE(environment.find("\nPATH=" + (tools / "bin").string() + ":"), std::string::npos);
}

TEST_F(AgentProjectPreparationRunTest, RefusalsBeforeAnyChild) {
  EXPECT_EQ(prepared(meetingRequest("t", " ", "\n")), "This note has no text to send yet.");
  // The prompt's limit: 7,999,999 bytes run, one more is refused.
  const size_t fixed = Preparation::preparationPrompt(meetingRequest("", "w")).size() - 1;
  std::string transcript(Preparation::promptLimit - fixed, 'w');
  ASSERT_EQ(Preparation::preparationPrompt(meetingRequest("", transcript)).size(), 7999999u);
  EXPECT_EQ(prepared(meetingRequest("", transcript + "w")), Preparation::tooLargeText);
  // Has to come before the accepted run below, which leaves a record of its own.
  EXPECT_TRUE(recorded(".args").empty());
  EXPECT_EQ(prepared(meetingRequest("", transcript)), "(success)");
  EXPECT_EQ(fs::file_size(recorded(".stdin").at(0)), 7999999u);

  ::setenv("PATH", "/nowhere", 1);
  EXPECT_EQ(prepared(meetingRequest()),
            "Claude Code was not found. Install its CLI or choose the executable path, then sign "
            "in through that CLI.");
}

TEST_F(AgentProjectPreparationRunTest, OutcomesOfTheChild) {
  // The child exits with 0 here, so its output is parsed as an answer and refused despite the
  // well-formed draft.
  answer(answerWith({draftJSON("a")}, {{"is_error", true}}).dump());
  EXPECT_EQ(prepared(meetingRequest()), Preparation::incompleteText) << "is_error wins";
  // With exit status 1 the output is read as a failure, and the message in "result" selects the
  // reply.
  answer(json{{"is_error", true}, {"result", "You've hit your weekly limit"}}.dump());
  ::setenv("FAKE_CLAUDE_EXIT", "1", 1);
  EXPECT_EQ(prepared(meetingRequest()), Preparation::usageLimitText);
  answer("");
  EXPECT_EQ(prepared(meetingRequest()), Preparation::genericFailureText);
  ::unsetenv("FAKE_CLAUDE_EXIT");

  // Both streams count while the child runs.
  answer(answerWith(json::array()).dump());
  ::setenv("FAKE_CLAUDE_OUT_BYTES", "3000000", 1);
  ::setenv("FAKE_CLAUDE_ERR_BYTES", "1000001", 1);
  ::setenv("FAKE_CLAUDE_TICKS", "200", 1);
  // 3,000,000 and 1,000,001 bytes are too many only when added together. The child writes them
  // before its 200 pauses, about 10 s, so the limit is met while it is still running.
  EXPECT_EQ(prepared(meetingRequest()), Preparation::runningOutputText);
  // A large standard error alone stays under the limit.
  ::setenv("FAKE_CLAUDE_OUT_BYTES", "0", 1);
  ::setenv("FAKE_CLAUDE_ERR_BYTES", "3999000", 1);
  ::unsetenv("FAKE_CLAUDE_TICKS");
  // The filler goes to standard error only, so it does not mix with the JSON, and 3,999,000 bytes
  // leave room for the short answer.
  EXPECT_EQ(prepared(meetingRequest()), "(success)");
}

TEST_F(AgentProjectPreparationRunTest, TimeOutKillsAChildThatIgnoresTerm) {
  ::setenv("FAKE_CLAUDE_TICKS", "400", 1);
  ::setenv("FAKE_CLAUDE_IGNORE_TERM", "1", 1);
  auto started = std::chrono::steady_clock::now();
  // The child would pause for about 20 s (400 times 0.05 s), so only a kill can end it within the
  // bounds checked below.
  EXPECT_EQ(prepared(meetingRequest(), 0.3), Preparation::timedOutText);
  auto took = std::chrono::steady_clock::now() - started;
  // 0.3 s of time-out plus one second of grace make 1.3 s; the bound leaves 50 ms of tolerance.
  EXPECT_GE(took, 1250ms) << "killed a second after the terminate request";
  EXPECT_LT(took, 10s);
  bool termed = false;
  // The script's trap writes "term.<pid>" once the current pause ends, well within the second
  // before the kill.
  for (const auto& entry : fs::directory_iterator(record.path()))
    termed = termed || entry.path().filename().string().starts_with("term.");
  EXPECT_TRUE(termed) << "the child got SIGTERM first";
}

TEST_F(AgentProjectPreparationRunTest, CancelBeforeAndDuring) {
  // A runner of its own, because a cancel is permanent and the fixture's runner is needed below.
  Preparation early;
  early.cancel();
  EXPECT_EQ(preparationThrown([&] { early.prepare(configuration(), meetingRequest(), 30); }),
            Preparation::cancelledReplyText);
  EXPECT_TRUE(recorded(".args").empty()) << "no child starts after a cancel";

  ::setenv("FAKE_CLAUDE_TICKS", "400", 1);
  auto running = std::async(std::launch::async, [&] { return prepared(meetingRequest()); });
  // Waiting for the child makes sure that the cancel below meets a running process and not one
  // that has yet to start.
  ASSERT_TRUE(awaitRun());
  // A second preparation on a busy runner fails at once and leaves the first alone.
  EXPECT_EQ(prepared(meetingRequest()), Preparation::cancelledReplyText);
  // Still not finished after 100 ms, so the refused second call did not end the first run.
  EXPECT_EQ(running.wait_for(100ms), std::future_status::timeout);
  auto cancelled = std::chrono::steady_clock::now();
  runner.cancel();
  EXPECT_EQ(running.get(), Preparation::cancelledReplyText);
  // This child does not ignore SIGTERM, so it ends without the one-second wait that precedes a
  // kill.
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 1s);
  // Checked after get(), when the runner is no longer busy; a busy runner would reply with the
  // same text and prove nothing.
  EXPECT_EQ(prepared(meetingRequest()), Preparation::cancelledReplyText) << "a cancel is final";
}

TEST_F(AgentProjectPreparationRunTest, ServiceMethodsReplyTexts) {
  // Turns the callback into a plain return value: get() waits for the reply, and a message takes
  // precedence over data. The "data: " prefix keeps a successful reply distinct from an error
  // text.
  auto reply = [](Tarnwick& service, const std::string& configuration, const std::string& request) {
    std::promise<TarnwickProtocol::DataReply> promise;
    service.prepareProjects(configuration, request,
                            [&](TarnwickProtocol::DataReply r) { promise.set_value(r); });
    auto r = promise.get_future().get();
    return r.message.value_or("data: " + r.data.value_or("(none)"));
  };
  const std::string config = encodeJson(configuration()).text.value();
  const std::string request = encodeJson(meetingRequest()).text.value();
  Tarnwick service;
  // Valid JSON of the wrong shape is refused, with the same text for the configuration and the
  // request. The successful call that follows shows that such refusals leave the service usable.
  EXPECT_EQ(reply(service, "{}", request), Tarnwick::unreadablePreparationText);
  EXPECT_EQ(reply(service, config, "[]"), Tarnwick::unreadablePreparationText);
  std::string drafts = reply(service, config, request);
  ASSERT_TRUE(drafts.starts_with("data: ")) << drafts;
  // Skips the 6 characters of "data: " that the helper put in front.
  auto decoded = decodeJson<AgentProjectDrafts>(drafts.substr(6));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->projects.size(), 2u);

  // A cancel on an idle connection marks it: its later preparation is cancelled.
  service.cancelPreparation();
  EXPECT_EQ(reply(service, config, request), "Project preparation was cancelled.");
}

} // namespace
