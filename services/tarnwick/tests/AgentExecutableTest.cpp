/*
 * Checks how an agent tool is found on disk and what environment it is started with. The fixture
 * uses one temporary folder as the home and another as the whole PATH, so a test decides which
 * candidate exists by writing files into them. The remaining tests compare plain text: the search
 * list, the expansion of ~/ and the child's variables.
 */
#include "services/tarnwick/AgentExecutable.h"
#include "services/tarnwick/tests/TarnwickTestSupport.h"

#include <gtest/gtest.h>

using namespace orv;
namespace fs = std::filesystem;

namespace {

// The other fields keep their defaults, so only the path steers the lookup.
AgentCLIConfiguration withPath(std::string path) {
  AgentCLIConfiguration configuration;
  configuration.executablePath = std::move(path);
  return configuration;
}

// Each test gets fresh folders. `home` feeds the fixed per-user folders at the front of the
// search, and `other` stands last as the only PATH entry.
class AgentExecutableFixture : public ::testing::Test {
protected:
  test::TempFolder home;
  test::TempFolder other;
  std::string homeText() const { return home.path().string(); }
  std::vector<std::string> directories() const {
    return agentSearchDirectories(homeText(), other.path().string());
  }
  // An empty path makes the lookup fall back on the provider's default name, where it has one.
  std::optional<fs::path> resolve(AgentCLIProvider provider, std::string path = "") const {
    return resolveAgentExecutable(provider, withPath(std::move(path)), directories(), homeText());
  }
};

} // namespace

TEST(AgentSearchDirectoriesTest, FixedFoldersThenAbsolutePathEntries) {
  // The text splits into rel/bin, an empty entry, /usr/bin, /opt/x/bin and a final empty entry.
  // Two survive and follow the eight fixed folders, so /usr/bin appears twice.
  auto directories =
      agentSearchDirectories("/home/u", std::string("rel/bin::/usr/bin:/opt/x/bin:"));
  std::vector<std::string> expected = {"/home/u/.local/bin", "/home/u/.npm-global/bin",
                                       "/home/u/.volta/bin", "/home/u/.bun/bin",
                                       "/opt/homebrew/bin",  "/usr/local/bin",
                                       "/usr/bin",           "/bin",
                                       "/usr/bin",           "/opt/x/bin"};
  EXPECT_EQ(directories, expected) << "relative and empty entries dropped, no de-duplication";
  EXPECT_EQ(agentSearchDirectories("/home/u", std::nullopt).size(), 8u);
}

TEST(AgentHomeTest, OnlyTildeSlashExpands) {
  EXPECT_EQ(expandAgentHome("~/bin/x", "/home/u"), "/home/u/bin/x");
  // A bare ~ and another user's ~bob stay as they are.
  EXPECT_EQ(expandAgentHome("~", "/home/u"), "~");
  EXPECT_EQ(expandAgentHome("~bob/x", "/home/u"), "~bob/x");
  EXPECT_FALSE(agentHomeDirectory().empty());
}

TEST_F(AgentExecutableFixture, HomeFoldersComeFirst) {
  // .bun/bin is the fourth of the fixed folders, yet it still comes before the copy reached
  // through PATH.
  test::writeFile(home / ".bun/bin/claude", "#!/bin/sh\n");
  test::writeFile(other / "claude", "#!/bin/sh\n");
  EXPECT_EQ(resolve(AgentCLIProvider::claude), home / ".bun/bin/claude");
}

TEST_F(AgentExecutableFixture, TrimmedHomePathIsTheOnlyCandidate) {
  test::writeFile(home / "tools/agent", "#!/bin/sh\n");
  test::writeFile(other / "tools/agent", "#!/bin/sh\n");
  EXPECT_EQ(resolve(AgentCLIProvider::custom, "  ~/tools/agent \n"), home / "tools/agent");
  // The copy under `other` is still there, so nullopt shows that a ~/ path names one file and does
  // not fall back on the search folders.
  fs::remove(home / "tools/agent");
  EXPECT_EQ(resolve(AgentCLIProvider::custom, "~/tools/agent"), std::nullopt)
      << "an expanded path is not looked for elsewhere";
  EXPECT_EQ(resolve(AgentCLIProvider::custom, "tools/agent"), other / "tools/agent")
      << "a relative name with a slash is tried in each search folder";
}

TEST_F(AgentExecutableFixture, NamesAreLookedUpInOrderSkippingFoldersAndPlainFiles) {
  // A folder with mode 0755 passes a bare execute-permission check, so the lookup must also reject
  // it for being a folder.
  fs::create_directories(home / ".local/bin/codex"); // a folder bearing the tool's name
  ::chmod((home / ".local/bin/codex").c_str(), 0755);
  // This one is a regular file in the second folder, but 0644 gives nobody execute permission, so
  // the search moves on to `other`.
  test::writeFile(home / ".npm-global/bin/codex", "not executable", 0644);
  test::writeFile(other / "codex", "#!/bin/sh\n");
  EXPECT_EQ(resolve(AgentCLIProvider::codex), other / "codex");
  test::writeFile(other / "my-agent", "#!/bin/sh\n");
  EXPECT_EQ(resolve(AgentCLIProvider::custom, "my-agent"), other / "my-agent");
}

TEST_F(AgentExecutableFixture, NothingToResolve) {
  test::writeFile(other / "gemini", "#!/bin/sh\n");
  EXPECT_EQ(resolve(AgentCLIProvider::custom), std::nullopt) << "custom has no default name";
  EXPECT_EQ(resolve(AgentCLIProvider::custom, "   "), std::nullopt);
  // The explicit length of 7 keeps the NUL inside the name; without it the test would look up
  // "gem" instead.
  EXPECT_EQ(resolve(AgentCLIProvider::custom, std::string("gem\0ini", 7)), std::nullopt);
  EXPECT_EQ(resolve(AgentCLIProvider::custom, (other / "missing").string()), std::nullopt);
  // With an empty path and a bookmark set, the default name still finds the tool, so the bookmark
  // neither blocks nor replaces the search.
  AgentCLIConfiguration bookmarked = withPath("");
  bookmarked.executableBookmark = "opaque";
  EXPECT_EQ(resolveAgentExecutable(AgentCLIProvider::gemini, bookmarked, directories(), homeText()),
            other / "gemini")
      << "a bookmark is passed through, never resolved";
}

TEST(AgentChildEnvironmentTest, DropsKeysAndSetsPath) {
  // Besides the key, the map holds a service address and a provider switch, which must go as well,
  // and LANG, which must stay.
  std::map<std::string, std::string> environment = {{"ANTHROPIC_BASE_URL", "https://x"},
                                                    {"ANTHROPIC_API_KEY", "k"},
                                                    {"CLAUDE_CODE_USE_VERTEX", "1"},
                                                    {"PATH", "/somewhere"},
                                                    {"LANG", "C.UTF-8"}};
  auto child = agentChildEnvironment(environment, "/opt/tools/bin/claude");
  EXPECT_EQ(child.count("ANTHROPIC_BASE_URL"), 0u);
  EXPECT_EQ(child.count("ANTHROPIC_API_KEY"), 0u);
  EXPECT_EQ(child.count("CLAUDE_CODE_USE_VERTEX"), 0u);
  EXPECT_EQ(child["LANG"], "C.UTF-8");
  // PATH is rebuilt from the tool's location and the search folders, replacing the old value.
  EXPECT_EQ(child["PATH"],
            agentPathValue("/opt/tools/bin/claude", currentAgentSearchDirectories()));
  // The tool's own folder leads, so programs installed beside it are found before others of the
  // same name.
  EXPECT_TRUE(child["PATH"].starts_with("/opt/tools/bin:" + agentHomeDirectory() + "/.local/bin:"));
}
