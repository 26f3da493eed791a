/*
 * Builds the session in dependency order: the backend first, then sway, whose PATH already names a
 * folder that gets its links once the session is up, then the application's home, then the
 * microphone. The home is filled by the test process and handed to the session's user only when
 * complete. Programs run in the session later take appEnvironment(), which points them at that
 * home, backend and sound server, and keysUntil() follows their output.
 */
#include "app/shell/views/tests/SignedInSway.h"

#include "app/backend/KeychainManager.h"
#include "app/testkit/ReadmeLines.h"
#include "base/tests/BuildFolder.h"
#include "platform/keychain/FileSecretStore.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace orv::testing {

void SignedInSway::startSway(Options options) {
  // The skip returns from this function only and is not a fatal failure, so a SetUp that continues
  // after the call finds `sway_` still null.
  if (const std::string why = HeadlessSway::unavailableReason(); !why.empty())
    GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(backend_.start(folder_.path()));

  // `orvindle` on the PATH sway runs its bindings with, as after an installation (linked once
  // the session is up: its user may need a place of its own for the program).
  const fs::path bin = folder_.path() / "bin";
  fs::create_directories(bin);
  // Group and others may pass through the folder but not list it, which is enough to reach `bin`
  // by its full path.
  fs::permissions(folder_.path(),
                  fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  const std::string lines = readmeSwayLines();
  ASSERT_NE(lines.find("nop orvindle press dictation"), std::string::npos) << lines;
  const char* path = std::getenv("PATH");
  // `bin` comes first so that its `orvindle` wins over one installed on the machine.
  pathForSway_ = bin.string() + ":" + (path ? path : "/usr/bin:/bin");
  sway_ = std::make_unique<HeadlessSway>(
      HeadlessSway::Options{lines, true, true, {{"PATH", pathForSway_}}});
  std::string error;
  ASSERT_TRUE(sway_->start(&error)) << error;
  // The services it starts from its own folder come along.
  const fs::path app = sway_->program(buildFolder() / "app" / "orvindle" / "orvindle",
                                      {"tarnwick", "ambrelle"}, &error);
  ASSERT_FALSE(app.empty()) << error;
  fs::create_symlink(app, bin / "orvindle");
  if (options.keyCommand) {
    const fs::path key =
        sway_->program(buildFolder() / "app" / "orvindle" / "orvindle-key", {}, &error);
    ASSERT_FALSE(key.empty()) << error;
    fs::create_symlink(key, bin / "orvindle-key");
  }
  ASSERT_EQ(sway_->swaymsg({"exec", "true"}), 0); // the IPC answers

  home_ = sway_->userFolder() / "app";
  for (const char* sub : {"config/Orvindle", "data", "state", "cache"})
    fs::create_directories(home_ / sub);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the home changes hands.
  std::ofstream(home_ / "config" / "Orvindle" / "settings.json")
      << R"({"globalHotkeyEnabled": true, "whisperModelDownloadAddress": "http://127.0.0.1:9"})";
  {
    FileSecretStore files(home_ / "data" / "OrvindleMac" / "Keychain");
    KeychainManager keychain(files, "com.orvindle.mac");
    keychain.save(backend_.token, KeychainManager::tokenKey);
  }
  sway_->giveToUser(home_);

  // The microphone, reached by the session's user.
  if (options.spoken) {
    ASSERT_NO_FATAL_FAILURE(spoken_.start(folder_.path()));
    spoken_.pulse->letOtherUsersIn();
    speaker_ = sway_->spawn(spoken_.speaker);
  } else {
    quiet_ = std::make_unique<PrivatePulseServer>(
        std::vector<std::string>{"module-null-source source_name=quiet", "module-always-sink"});
    quiet_->letOtherUsersIn();
  }
  // It answers before the application starts, which reads the sources once.
  auto info = sway_->spawn({"pactl", "info"}, appEnvironment());
  ASSERT_EQ(info->finish(30s), 0) << info->output;
}

std::map<std::string, std::string> SignedInSway::appEnvironment() const {
  // `quiet_` is set only for a silent microphone, so null selects the spoken one; call this only
  // after startSway() has started either.
  const PrivatePulseServer& pulse = quiet_ ? *quiet_ : *spoken_.pulse;
  return {{"HOME", home_.string()},
          {"XDG_CONFIG_HOME", (home_ / "config").string()},
          {"XDG_DATA_HOME", (home_ / "data").string()},
          {"XDG_STATE_HOME", (home_ / "state").string()},
          {"XDG_CACHE_HOME", (home_ / "cache").string()},
          {"PULSE_SERVER", pulse.address()},
          {"ORVINDLE_BACKEND_URL", backend_.url()},
          {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"},
          {"PATH", pathForSway_}};
}

bool SignedInSway::keysUntil(HeadlessSway::Child& app, const std::vector<std::string>& keys,
                             const std::string& line) {
  // Taken before the keys are pressed: with 500 bytes already logged, the search starts at 500, so
  // the same line from an earlier take does not count.
  const size_t from = app.output.size();
  return sway_->keys(keys) && app.readUntil(line, 60s, from);
}

} // namespace orv::testing
