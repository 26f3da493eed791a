// Installed applications opened by the tables' identifiers, from desktop files of a test folder
// whose Exec lines leave a marker file.
#include "platform/workspace/ApplicationLauncher.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

void writeDesktopFile(const std::filesystem::path& file, const std::string& exec) {
  std::ofstream(file) << "[Desktop Entry]\nType=Application\nName=" << file.stem().string()
                      << "\nExec=" << exec << "\n";
}

bool appearsSoon(const std::filesystem::path& marker) {
  for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return std::filesystem::exists(marker);
}

} // namespace

TEST(ApplicationLauncher, OpensTheDesktopFileTheIdentifierOrItsAliasNames) {
  // No session bus: GIO's launch notice has nowhere to go, and no bus is autolaunched.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string savedBus = bus ? bus : "";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orv-no-bus", 1);

  orv::testing::TempFolder folder("orv-apps");
  const auto apps = folder.path() / "applications";
  std::filesystem::create_directories(apps);
  const auto marker = [&](const std::string& name) { return folder.path() / name; };
  writeDesktopFile(apps / "slack.desktop", "touch " + marker("slack").string() + " %U");
  writeDesktopFile(apps / "com.example.Notes.desktop", "touch " + marker("notes").string());
  writeDesktopFile(apps / "com.example.Gone.desktop", "/nonexistent/program");
  const DesktopEntries entries({apps});

  EXPECT_TRUE(ApplicationLauncher::open("com.tinyspeck.slackmacgap", entries)); // by alias
  EXPECT_TRUE(appearsSoon(marker("slack")));
  EXPECT_TRUE(ApplicationLauncher::open("com.example.Notes", entries)); // by desktop id
  EXPECT_TRUE(appearsSoon(marker("notes")));
  for (const char* absent : {"net.whatsapp.WhatsApp", "com.example.Gone", ""})
    EXPECT_FALSE(ApplicationLauncher::open(absent, entries)) << absent;

  if (bus)
    ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
  else
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
