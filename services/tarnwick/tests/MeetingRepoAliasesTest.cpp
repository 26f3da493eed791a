// Project names and aliases, and the confined reading of small files, on folders made here.
#include "services/tarnwick/MeetingRepoCatalogue.h"
#include "services/tarnwick/tests/TarnwickTestSupport.h"

#include <gtest/gtest.h>

using namespace orv;
namespace fs = std::filesystem;

namespace {

using Aliases = std::vector<std::string>;

class MeetingRepoAliasesTest : public ::testing::Test {
protected:
  test::TempFolder temp;
  // Initialised from temp, so it must stay declared after it. The path is canonical because
  // reading is confined to home by comparing paths.
  const std::string home = MeetingRepoCatalogue::canonicalPath(temp.path().string());

  // A project folder holding `files` (name to text).
  std::string project(const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& files = {}) {
    // A file name may contain a folder: "README/x" makes README a folder, and the project bundles
    // are made the same way.
    fs::path folder = fs::path(home) / name;
    fs::create_directories(folder);
    for (const auto& [file, text] : files)
      test::writeFile(folder / file, text, 0644);
    return folder.string();
  }
  Aliases aliasesOf(const std::string& folder) {
    return MeetingRepoCatalogue::aliases(folder, home);
  }
  // The README heading alone, read from a project whose folder name adds no forms of its own.
  std::optional<std::string> heading(const std::string& readme) {
    // Numbers the folders so that each call gets a new one and no README from an earlier call is
    // found. The heading comes before the forms made from it, so the first alias is the heading
    // itself.
    static int count = 0;
    auto aliases = aliasesOf(project("p" + std::to_string(++count), {{"README.md", readme}}));
    if (aliases.empty())
      return std::nullopt;
    return aliases.front();
  }
};

} // namespace

TEST_F(MeetingRepoAliasesTest, FolderNameFormsButNeverTheNameItself) {
  // The name splits into My, API and Server: a run of capitals is one word up to the capital that
  // starts the next.
  EXPECT_EQ(aliasesOf(project("MyAPIServer")), (Aliases{"My API Server", "My-API-Server"}))
      << "myApiServer equals the folder name in lower case";
  // The package name equals the folder name and so adds nothing, and neither does the hyphenated
  // form.
  EXPECT_EQ(aliasesOf(project("meeting-notes", {{"package.json", R"({"name":"meeting-notes"})"}})),
            (Aliases{"meeting notes", "meetingNotes"}));
  EXPECT_EQ(aliasesOf(project("plain")), Aliases{}) << "one word gives nothing new";
}

TEST_F(MeetingRepoAliasesTest, NameSourcesInOrder) {
  // The files are listed in another order than the aliases below, and Beta before Alpha, so the
  // expected order comes from the catalogue and not from how the files were made.
  auto folder =
      project("orbit", {{"package.json", R"({"name":"orbit-web"})"},
                        {"README.md", "# Orbit Planner\n"},
                        {"Beta.xcodeproj/project.pbxproj", ""},
                        {"Alpha.xcodeproj/project.pbxproj", ""},
                        {"Package.swift", "// x\nlet p = Package(\n  name: \"OrbitKit\")"}});
  // Five names come straight from the sources. "orbit-web" then adds two forms, "Orbit Planner"
  // two and "OrbitKit" one, which fills the list of ten.
  EXPECT_EQ(aliasesOf(folder),
            (Aliases{"orbit-web", "Orbit Planner", "Alpha", "Beta", "OrbitKit", "orbit web",
                     "orbitWeb", "Orbit-Planner", "orbitPlanner", "Orbit Kit"}))
      << "the sources, then their forms (repeats dropped); Orbit-Kit is the eleventh";
}

TEST_F(MeetingRepoAliasesTest, ReadmeHeadings) {
  // A heading needs one to six hashes and a space after them, so "#Orbit" and seven hashes fail
  // while an indent of three spaces is allowed. Closing hashes are removed. An underline counts
  // only directly below a line of text, not at the start or after an empty line. The earliest
  // heading in the file wins.
  struct Case {
    std::string readme;
    std::optional<std::string> heading;
  } cases[] = {
      {"## Orbit Planner ##\n", "Orbit Planner"},
      {"#Orbit\n####### Seven\n   ### Third\n", "Third"},
      {"Orbit Planner\n=====\n", "Orbit Planner"},
      {"=====\ntext\n", std::nullopt},
      {"intro\n\n-----\n", std::nullopt},
      {"Title\r\n====\r\n", std::nullopt}, // the empty line between CR and LF comes first
      {"Title\n----\n# Later\n", "Title"},
      {"no heading here\n", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(heading(c.readme), c.heading) << c.readme;
}

TEST_F(MeetingRepoAliasesTest, OnlyTheFirstReadmeInOrderIsTried) {
  // Both files have a usable heading, but the second is not read for a further alias.
  EXPECT_EQ(aliasesOf(project("a", {{"Readme.md", "# First\n"}, {"readme.txt", "# Second\n"}})),
            (Aliases{"First"}));
  // The choice is made by name alone. When the chosen entry cannot be read as a file, the search
  // does not move on to README.md.
  auto hidden = project("b", {{"README/x", ""}, {"README.md", "# Hidden\n"}});
  EXPECT_EQ(aliasesOf(hidden), Aliases{}) << "a folder named README comes first and is no file";
  EXPECT_EQ(aliasesOf(project("c", {{".readme", "# Dot\n"}})), Aliases{});
}

TEST_F(MeetingRepoAliasesTest, ManifestsThatGiveNoName) {
  EXPECT_EQ(aliasesOf(project("n1", {{"package.json", R"({"name":42})"}})), Aliases{});
  // The closing quote and brace lie beyond the cut, so the name at the start is lost with the
  // rest.
  std::string large = R"({"name":"big","pad":")" + std::string(70000, 'x') + "\"}";
  EXPECT_EQ(aliasesOf(project("n2", {{"package.json", large}})), Aliases{})
      << "cut at 64 KiB, so no longer JSON";
  EXPECT_EQ(aliasesOf(project("n3", {{"package.json", "{\"name\":\"caf\xC3\""}})), Aliases{});
}

TEST_F(MeetingRepoAliasesTest, SmallFilesAreReadOnlyInsideHome) {
  test::TempFolder outside;
  test::writeFile(outside / "README.md", "# Outside\n", 0644);
  auto folder = project("linked");
  // The link itself lies inside home and only its target is outside, so the check has to follow
  // the link before it compares paths.
  fs::create_symlink(outside / "README.md", fs::path(folder) / "README.md");
  EXPECT_EQ(aliasesOf(folder), Aliases{}) << "a README linked out of home is not read";
  EXPECT_EQ(MeetingRepoCatalogue::readSmallTextFile(fs::path(folder) / "README.md", home),
            std::nullopt);

  test::writeFile(fs::path(home) / "big.txt", std::string(70000, 'a'), 0644);
  // A large file is cut to its first 65536 bytes and not refused.
  EXPECT_EQ(MeetingRepoCatalogue::readSmallTextFile(fs::path(home) / "big.txt", home)->size(),
            65536u);
  EXPECT_EQ(MeetingRepoCatalogue::readSmallTextFile(fs::path(home), home), std::nullopt)
      << "a folder is not a regular file";
  EXPECT_EQ(MeetingRepoCatalogue::readSmallTextFile(fs::path(home) / "none", home), std::nullopt);
}

TEST_F(MeetingRepoAliasesTest, InsideHomeNeedsTheWholeComponent) {
  EXPECT_TRUE(MeetingRepoCatalogue::isInsideHome("/home/a", "/home/a"));
  EXPECT_TRUE(MeetingRepoCatalogue::isInsideHome("/home/a/x", "/home/a"));
  // "/home/a" is a textual prefix of "/home/ab", so a plain prefix test would wrongly accept it.
  // Home itself counts as inside.
  EXPECT_FALSE(MeetingRepoCatalogue::isInsideHome("/home/ab", "/home/a"));
  EXPECT_FALSE(MeetingRepoCatalogue::isInsideHome("/home", "/home/a"));
}

TEST_F(MeetingRepoAliasesTest, TheGate) {
  Aliases aliases;
  // The set holds lower-case forms. Starting it with the folder's name is what keeps that name out
  // of the aliases, here for "FOLDER".
  std::set<std::string> seen = {"folder"};
  MeetingRepoCatalogue::addAlias(std::string(201, 'x'), aliases, seen);
  // Trimming comes before counting, so the 200 characters pass despite the white space around
  // them.
  MeetingRepoCatalogue::addAlias(" \n" + std::string(200, 'y') + "\t", aliases, seen);
  MeetingRepoCatalogue::addAlias("FOLDER", aliases, seen);
  MeetingRepoCatalogue::addAlias("Straße", aliases, seen);
  // In lower case these are "straße" and "strasse", which differ, so both stay. The third spelling
  // repeats the second and is dropped.
  MeetingRepoCatalogue::addAlias("STRASSE", aliases, seen);
  MeetingRepoCatalogue::addAlias("strasse", aliases, seen);
  MeetingRepoCatalogue::addAlias("   ", aliases, seen);
  EXPECT_EQ(aliases, (Aliases{std::string(200, 'y'), "Straße", "STRASSE"}))
      << "201 characters dropped, 200 taken, lower case without folding";
  // The letter e and its combining accent count as one character, so 1 + 199 is just within the
  // limit.
  MeetingRepoCatalogue::addAlias("e\xCC\x81" + std::string(199, 'z'), aliases, seen);
  EXPECT_EQ(aliases.size(), 4u) << "200 user-perceived characters, 201 code points";

  // Four aliases are in the list already, so "more 0" to "more 5" fill it to ten and the other
  // four offers are dropped.
  for (int i = 0; i < 10; ++i)
    MeetingRepoCatalogue::addAlias("more " + std::to_string(i), aliases, seen);
  EXPECT_EQ(aliases.size(), 10u);
  EXPECT_EQ(aliases.back(), "more 5");
  EXPECT_FALSE(seen.contains("more 6")) << "a full list drops offers before they are seen";
}

TEST_F(MeetingRepoAliasesTest, NamesDifferingInCaseGiveOneAlias) {
  // Both names are "orbit" in lower case, so the spelling from the earlier source, package.json,
  // is the one that stays.
  auto folder = project("x", {{"package.json", R"({"name":"Orbit"})"}, {"README.md", "# ORBIT\n"}});
  EXPECT_EQ(aliasesOf(folder), (Aliases{"Orbit"}));
}
