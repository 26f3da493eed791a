// The application on a headless KDE Plasma (KWin 5.27, the desktop portal and its KDE backend on
// a bus of the test's own), started as a Plasma session starts programs: it asks the portal for
// its shortcuts, KWin binds them, and the dictation shortcut held over a native Wayland window
// starts a take whose release ends it.
#include "app/backend/KeychainManager.h"
#include "app/testkit/HeadlessKWin.h"
#include "app/testkit/QuitBySignal.h"
#include "base/tests/BuildFolder.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/keychain/FileSecretStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using orv::testing::HeadlessKWin;
using namespace std::chrono_literals;

constexpr int leftCtrl = 29, leftAlt = 56, keyD = 32, keyS = 31, keyM = 50;

void pressChord(HeadlessKWin& kwin, int key) {
  for (int code : {leftCtrl, leftAlt, key})
    ASSERT_TRUE(kwin.pressKey(code)) << kwin.lastError();
}
void releaseChord(HeadlessKWin& kwin, int key) {
  for (int code : {key, leftAlt, leftCtrl})
    ASSERT_TRUE(kwin.releaseKey(code)) << kwin.lastError();
}

TEST(PlasmaShortcutsDesktop, TheRegisteredShortcutHeldOverANativeWindowStartsAndEndsATake) {
  std::string why;
  auto kwin = HeadlessKWin::start(&why);
  ASSERT_TRUE(kwin) << why;
  // A microphone that hears nothing: the take records and ends, with nothing to paste.
  orv::testing::PrivatePulseServer pulse(
      {"module-null-sink sink_name=speakers", "module-null-source source_name=plasma_mic"});
  ASSERT_EQ(pulse.pactl("set-default-source plasma_mic"), 0);

  // Signed in with the onboarding done, as a returning user's files are.
  const fs::path home = kwin->home();
  const fs::path config = home / ".config" / "Orvindle";
  fs::create_directories(config);
  std::ofstream(config / "settings.json")
      << R"({"globalHotkeyEnabled": true, "currentUserId": "u-plasma",
             "currentUserOnboardingComplete": true, "currentUserEmailVerified": true,
             "dictationSoundsEnabled": false,
             "whisperModelDownloadAddress": "http://127.0.0.1:9"})";
  orv::FileSecretStore secrets(home / ".local" / "share" / "OrvindleMac" / "Keychain");
  orv::KeychainManager keychain(secrets, ORV_BUNDLE_ID);
  ASSERT_TRUE(keychain.save("plasma-token", orv::KeychainManager::tokenKey));

  const std::string binary = (orv::testing::buildFolder() / "app/orvindle/orvindle").string();
  auto app = kwin->spawn({binary}, {{"PULSE_SERVER", pulse.address()},
                                    {"ORVINDLE_BACKEND_URL", "http://127.0.0.1:9/api"}});
  ASSERT_TRUE(app->readUntil("Global shortcuts from the desktop: dictation=Ctrl+Alt+D", 120s))
      << app->output;
  // The start-up line names no key of its own guess: the desktop's line says which it bound.
  EXPECT_NE(app->output.find("Global hot keys on through the desktop's global shortcuts"),
            std::string::npos)
      << app->output;
  EXPECT_EQ(app->output.find("Right Ctrl"), std::string::npos) << app->output;

  // A native Wayland window in front, as the user's editor would be.
  auto window = kwin->startTextWindow("Plasma editor");
  ASSERT_TRUE(window->readUntil("key", 1ms)) << window->output;

  size_t from = app->output.size();
  pressChord(*kwin, keyD);
  ASSERT_TRUE(app->readUntil("quick dictation", 60s, from)) << app->output.substr(from);
  // Held while the take records: the microphone's stream is up at the sound server.
  auto recording = [&] {
    std::string streams;
    return pulse.pactl("list short source-outputs", &streams) == 0 && !streams.empty();
  };
  auto until = std::chrono::steady_clock::now() + 60s;
  while (!recording() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(recording()) << app->output.substr(from);
  from = app->output.size();
  releaseChord(*kwin, keyD);
  ASSERT_TRUE(app->readUntil("[FloatingPanel] Audio captured", 60s, from))
      << app->output.substr(from);

  // The chords, each a shortcut of its own: the meeting, and the style take once the silent
  // take above has left (its notice stays a few seconds; the style is pressed until it starts).
  from = app->output.size();
  pressChord(*kwin, keyM);
  releaseChord(*kwin, keyM);
  // Without a speech model the chord is heard and says that meetings are not available.
  EXPECT_TRUE(app->readUntil("Fn+M, but meeting recording is not available", 60s, from))
      << app->output.substr(from);
  bool matched = false;
  for (int i = 0; i < 30 && !matched; ++i) {
    from = app->output.size();
    pressChord(*kwin, keyS);
    releaseChord(*kwin, keyS);
    matched = app->readUntil("dictation matched to the frontmost app", 2s, from);
  }
  EXPECT_TRUE(matched) << app->output;
  // The window in front got none of the shortcuts' letters.
  EXPECT_EQ(window->output.find("text:"), std::string::npos) << window->output;
  // The session's end during the meeting: it is stopped first, the portal's sessions close in
  // order and the application ends with status 0.
  EXPECT_EQ(orv::testing::quitBySignal(*app), 0) << app->output;
}

} // namespace
