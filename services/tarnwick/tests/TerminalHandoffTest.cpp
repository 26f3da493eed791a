/*
 * Checks how an agent's command line becomes a private folder with a request file and a script
 * that a terminal can run. The tests go from quoting a single word, through the script's exact
 * lines, to a real zsh run in which a small recording tool writes down what it received. The
 * folder tests then check modes, contents and that a refused request leaves nothing behind. The
 * last one empties PATH for a moment to provoke the missing terminal error.
 */
#include "services/tarnwick/TerminalHandoff.h"
#include "common/AgentCLIError.h"
#include "services/tarnwick/AgentCommandLine.h"
#include "services/tarnwick/AgentExecutable.h"
#include "services/tarnwick/tests/TarnwickTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace orv;
namespace fs = std::filesystem;

namespace {

// Text after the last newline is dropped, so the line counts below also prove that the script ends
// with a newline.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    out.push_back(text.substr(from, end - from));
  return out;
}

// A tool that writes each argument, NUL-terminated, then its working folder, to `record`.
std::string recordingTool(const fs::path& record) {
  // A NUL after each argument keeps arguments that contain line breaks apart, which a newline
  // could not do. The first redirection truncates the record and the second appends.
  return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > " +
         TerminalHandoff::shellQuoted(record.string()) + "\npwd >> " +
         TerminalHandoff::shellQuoted(record.string()) + "\n";
}

AgentCLIRequest handoffRequest(std::string task = "Fix it", std::string transcript = "We said so",
                               std::string note = "") {
  return {std::move(task),
          "Standup",
          std::move(transcript),
          std::move(note),
          WallTime(std::chrono::seconds(1741080600)),
          "Europe/Berlin"};
}

// Only AgentCLIError is caught; another exception escapes and fails the test. The value returned
// at the end merely satisfies the signature, since the failure is already recorded.
AgentCLIError::Kind kindOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const AgentCLIError& e) {
    return e.kind;
  }
  ADD_FAILURE() << "no AgentCLIError";
  return AgentCLIError::Kind::helperUnavailable;
}

class HandoffFolderTest : public ::testing::Test {
protected:
  test::TempFolder tools;
  test::TempFolder base;
  AgentCLIConfiguration tool(std::string arguments = "[\"{prompt}\"]", std::string model = "") {
    // Relies on writeFile's default mode 0755, which makes the tool executable.
    test::writeFile(tools / "agent", "#!/bin/sh\n");
    return {(tools / "agent").string(), std::nullopt, std::move(model), std::move(arguments)};
  }
  bool baseIsEmpty() const { return fs::is_empty(base.path()); }
};

} // namespace

TEST(ShellQuotedTest, ApostrophesAreClosedAndReopened) {
  EXPECT_EQ(TerminalHandoff::shellQuoted("plain"), "'plain'");
  // Nothing can be escaped inside single quotes, so the quote is closed, the apostrophe is put in
  // double quotes, and a new single quote opens.
  EXPECT_EQ(TerminalHandoff::shellQuoted("it's"), "'it'\"'\"'s'");
  // An empty word must keep its quotes, or the shell would drop the argument.
  EXPECT_EQ(TerminalHandoff::shellQuoted(""), "''");
}

TEST(HandoffScriptTest, SevenLinesForKnownToolsSixForCustom) {
  auto script = lines(TerminalHandoff::handoffScript("/opt/t/bin/claude", {"-x", "it's"}, "/h/F",
                                                     AgentCLIProvider::claude));
  ASSERT_EQ(script.size(), 7u);
  EXPECT_EQ(script[0], "#!/bin/zsh -f");
  EXPECT_EQ(script[1], "set -eu");
  EXPECT_EQ(script[2], "umask 077");
  EXPECT_EQ(script[3], "cd -- '/h/F'");
  // The first part is fixed when the script is written, the second expands when it runs. The
  // fallback also covers an unset PATH, which "set -u" would otherwise treat as an error.
  EXPECT_EQ(script[4], "export PATH='" +
                           agentPathValue("/opt/t/bin/claude", currentAgentSearchDirectories()) +
                           "':\"${PATH:-/usr/bin:/bin}\"");
  EXPECT_EQ(script[5], "unset OPENAI_API_KEY CODEX_API_KEY ANTHROPIC_API_KEY ANTHROPIC_AUTH_TOKEN "
                       "GEMINI_API_KEY GOOGLE_API_KEY");
  EXPECT_EQ(script[6], "exec '/opt/t/bin/claude' '-x' 'it'\"'\"'s'");
  auto custom =
      lines(TerminalHandoff::handoffScript("/t/a", {"x"}, "/h/F", AgentCLIProvider::custom));
  ASSERT_EQ(custom.size(), 6u);
  // The command directly follows the PATH line: a custom tool keeps the API keys of its
  // environment, while the known tools have them unset.
  EXPECT_EQ(custom[5], "exec '/t/a' 'x'");
}

TEST(HandoffScriptTest, ZshReceivesPathsAndInstructionUnchanged) {
  if (!isExecutableFile(TerminalHandoff::shell))
    GTEST_SKIP() << "zsh is not installed (scripts/packages.txt)";
  test::TempFolder root;
  // Quotes, spaces and a dollar sign in one name: any unquoted use would split it or expand HOME.
  const fs::path folder = root / "Bob's \"handoff\" $HOME";
  const fs::path tool = root / "tool's dir" / "agent";
  const fs::path record = root / "record";
  fs::create_directories(folder);
  test::writeFile(tool, recordingTool(record));
  // Each value would change under a shell that interpreted it: a quote, a command substitution, a
  // wildcard and a line break.
  const std::vector<std::string> arguments = {
      handoffInstruction(), "a'b", "$(false)", "*", "two\nlines", "--file=" + folder.string()};
  const fs::path script = root / "Open agent.command";
  test::writeFile(script,
                  TerminalHandoff::handoffScript(tool, arguments, folder, AgentCLIProvider::codex),
                  0700);
  ASSERT_EQ(std::system(TerminalHandoff::shellQuoted(script.string()).c_str()), 0);

  std::string recorded = test::readFile(record);
  std::string expected;
  for (const auto& a : arguments)
    expected += a + std::string(1, '\0');
  expected += folder.string() + "\n";
  EXPECT_EQ(recorded, expected);
}

TEST_F(HandoffFolderTest, WritesPrivateFolderRequestAndScript) {
  fs::path script =
      TerminalHandoff::prepareHandoffFolder(AgentCLIProvider::custom, tool(R"(["{request_file}"])"),
                                            handoffRequest(), base / "deep" / "er");
  fs::path folder = script.parent_path();
  EXPECT_EQ(script.filename(), "Open agent.command");
  EXPECT_EQ(folder.parent_path(), base / "deep" / "er");
  EXPECT_EQ(folder.filename().string().size(), 36u);
  // The parent "deep" did not exist either, so its mode shows that the missing levels are not left
  // to the umask.
  EXPECT_EQ(test::permissions(base / "deep"), 0700u) << "folders made on the way are private";
  EXPECT_EQ(test::permissions(folder), 0700u);
  EXPECT_EQ(test::permissions(folder / "request.json"), 0600u);
  EXPECT_EQ(test::permissions(script), 0700u);
  // Keys are in alphabetical order with two-space indentation and no final newline. The time
  // 1741080600 appears in UTC, and the zone is kept as a separate field.
  EXPECT_EQ(test::readFile(folder / "request.json"), "{\n"
                                                     "  \"createdAt\": \"2025-03-04T09:30:00Z\",\n"
                                                     "  \"noteText\": \"\",\n"
                                                     "  \"task\": \"Fix it\",\n"
                                                     "  \"timeZone\": \"Europe/Berlin\",\n"
                                                     "  \"title\": \"Standup\",\n"
                                                     "  \"transcript\": \"We said so\"\n"
                                                     "}");
  // The placeholder is replaced by the full path of the request file, quoted as one word.
  EXPECT_TRUE(test::readFile(script).ends_with(
      "exec " + TerminalHandoff::shellQuoted((tools / "agent").string()) + " " +
      TerminalHandoff::shellQuoted((folder / "request.json").string()) + "\n"));
}

TEST_F(HandoffFolderTest, RefusalsLeaveNothingOnDisk) {
  // Returns the work instead of doing it, so kindOf can run it inside its try block. The arguments
  // are captured by value because they are gone once prepare returns.
  auto prepare = [&](AgentCLIProvider provider, AgentCLIConfiguration c, AgentCLIRequest r) {
    return [=, this] { TerminalHandoff::prepareHandoffFolder(provider, c, r, base.path()); };
  };
  EXPECT_EQ(kindOf(prepare(AgentCLIProvider::custom, tool(), handoffRequest(" \n\t "))),
            AgentCLIError::Kind::emptyTask);
  // It takes a blank transcript and a blank note together to be refused; whitespace counts as
  // blank.
  EXPECT_EQ(kindOf(prepare(AgentCLIProvider::custom, tool(), handoffRequest("t", " ", "\n"))),
            AgentCLIError::Kind::emptyNote);
  // The template names no placeholder, so the tool would never learn of the task.
  EXPECT_EQ(kindOf(prepare(AgentCLIProvider::custom, tool("[\"x\"]"), handoffRequest())),
            AgentCLIError::Kind::invalidArguments);
  // The explicit length 3 keeps the NUL, which a plain literal would end at. A process argument
  // cannot carry one.
  EXPECT_EQ(
      kindOf(prepare(AgentCLIProvider::claude, tool("", std::string("a\0b", 3)), handoffRequest())),
      AgentCLIError::Kind::invalidArguments);
  AgentCLIConfiguration missing = {(tools / "none").string(), std::nullopt, "", "[]"};
  try {
    prepare(AgentCLIProvider::gemini, missing, handoffRequest())();
    ADD_FAILURE();
  } catch (const AgentCLIError& e) {
    EXPECT_EQ(e, AgentCLIError::missingExecutable("Gemini CLI"));
  }
  // Checked once for all five refusals: each must come before the first folder is made.
  EXPECT_TRUE(baseIsEmpty());

  // A transcript but no note text is enough; a request that cannot be written as JSON fails
  // after the folder exists, which is then removed.
  EXPECT_NO_THROW(prepare(AgentCLIProvider::custom, tool(), handoffRequest("t", "said", ""))());
  // The accepted request above left its folder here, so the base is cleared before the failing
  // one. The byte 0xff below is not valid UTF-8.
  fs::remove_all(base.path());
  EXPECT_THROW(prepare(AgentCLIProvider::custom, tool(), handoffRequest("t", "bad \xff text"))(),
               std::runtime_error);
  EXPECT_TRUE(!fs::exists(base.path()) || baseIsEmpty());
}

TEST(OpenInTerminalTest, NoTerminalOnPathIsTerminalUnavailable) {
  test::TempFolder empty;
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", empty.path().c_str(), 1);
  // kindOf catches the error, so PATH is put back before the result is checked.
  auto kind = kindOf([&] { TerminalHandoff::openInTerminal(empty / "script"); });
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(kind, AgentCLIError::Kind::terminalUnavailable);
}
