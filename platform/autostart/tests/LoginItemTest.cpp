/*
 * Checks LoginItem against real files: the entry's text and permissions, how Hidden is read, and
 * the quoting of Exec arguments. The tests that write do so through a fixture that points
 * XDG_CONFIG_HOME at a temporary folder, so the user's own autostart entry stays untouched. The
 * quoting test needs no folder and runs without it.
 */
#include "platform/autostart/LoginItem.h"

#include "base/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace orv;

namespace {

class LoginItemTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name together keep tests that run in parallel out of each other's
    // folder.
    dir = std::filesystem::temp_directory_path() /
          ("orv-login-item-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // An unset variable is kept apart from an empty one, so that TearDown can unset it again.
    saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  void TearDown() override {
    if (saved)
      ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::optional<std::string> saved;
};

} // namespace

TEST_F(LoginItemTest, RegisteringWritesAnOwnerOnlyEntryThatCountsAsEnabled) {
  EXPECT_FALSE(LoginItem::isEnabled());
  ASSERT_EQ(LoginItem::registerExecutable("/opt/Orvindle/bin/orvindle"), std::nullopt);
  auto path = dir / "autostart" / "orvindle.desktop";
  EXPECT_EQ(LoginItem::desktopFilePath(), path);
  auto text = readWholeFile(path);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("[Desktop Entry]\n"), std::string::npos);
  // The newline in front ties the match to the start of a line, and the one behind it rules out
  // trailing arguments.
  EXPECT_NE(text->find("\nExec=\"/opt/Orvindle/bin/orvindle\"\n"), std::string::npos);
  EXPECT_NE(text->find("\nX-GNOME-Autostart-enabled=true\n"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(LoginItem::isEnabled());
}

TEST_F(LoginItemTest, AHiddenEntryIsNotEnabled) {
  auto path = LoginItem::desktopFilePath();
  for (auto [text, enabled] : std::vector<std::pair<std::string, bool>>{
           {"[Desktop Entry]\nExec=x\nHidden=true\n", false},
           {"[Desktop Entry]\nExec=x\nHidden = true\n", false},
           {"[Desktop Entry]\nExec=x\nHidden=false\n", true},
           {"[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n", true},
       }) {
    SCOPED_TRACE(text);
    // SetUp creates only `dir`, so the write also has to create the autostart folder.
    ASSERT_TRUE(writeFileAtomically(path, text));
    EXPECT_EQ(LoginItem::isEnabled(), enabled);
  }
}

TEST(LoginItemExec, ArgumentsAreQuotedByTheDesktopEntryRules) {
  // The file's text; after the string unescaping (\\ -> \) the quoting rules apply.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"/usr/bin/orvindle", R"("/usr/bin/orvindle")"},
      {"/home/a b/orvindle", R"("/home/a b/orvindle")"},
      {R"(/x/"q"/o)", R"("/x/\\"q\\"/o")"},
      {"/x/$HOME/`id`", R"("/x/\\$HOME/\\`id\\`")"},
      {R"(/x\y)", R"("/x\\\\y")"},
      {"/x/100%", R"("/x/100%%")"},
  };
  // For the path with one backslash the file holds four: string unescaping leaves two, and
  // unquoting leaves the original one.
  for (const auto& [argument, quoted] : rows) {
    SCOPED_TRACE(argument);
    EXPECT_EQ(LoginItem::execArgument(argument), quoted);
  }
  EXPECT_EQ(LoginItem::execArgument("/x/a\nb"), std::nullopt);
  // The relative path is refused before anything is written, which matters here because
  // XDG_CONFIG_HOME is not redirected in this test.
  EXPECT_TRUE(LoginItem::registerExecutable("relative/orvindle").has_value());
}
