#include "app/meetings/detection/MicActivityMonitor.h"

#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace orv {
namespace {

namespace fs = std::filesystem;
using Platform = GoogleAmbrelleBase::Platform;
using Classified = MicActivityMonitor::Classified;

// Processes by identifier: the names they go by and their parent.
class ScriptedProcesses final : public MicProcessTable {
public:
  struct Entry {
    std::vector<std::string> names;
    std::optional<std::int32_t> parent;
  };
  std::map<std::int32_t, Entry> entries;

  std::vector<std::string> names(std::int32_t pid) const override {
    auto it = entries.find(pid);
    return it == entries.end() ? std::vector<std::string>{} : it->second.names;
  }
  std::optional<std::int32_t> parent(std::int32_t pid) const override {
    auto it = entries.find(pid);
    return it == entries.end() ? std::nullopt : it->second.parent;
  }
};

TEST(MicActivityMonitor, ClassifiesByTheTablesIgnoringCaseAndFoldingAtADot) {
  struct Row {
    const char* bundleID;
    std::optional<std::string> owner;
    std::optional<Classified> expected;
  } rows[] = {
      {"com.google.Chrome.helper", std::nullopt,
       Classified{"com.google.Chrome", MicRole::browser()}},
      {"com.google.Chrome.beta", std::nullopt,
       Classified{"com.google.Chrome.beta", MicRole::browser()}},
      {"com.google.chrome.beta.renderer", std::nullopt,
       Classified{"com.google.Chrome.beta", MicRole::browser()}},
      {"COM.APPLE.FACETIME", std::nullopt,
       Classified{"com.apple.FaceTime", MicRole::meetingApp(Platform::facetime)}},
      {"com.microsoft.teams2", std::nullopt,
       Classified{"com.microsoft.teams2", MicRole::meetingApp(Platform::teams)}},
      {"us.zoom.xos", std::nullopt, Classified{"us.zoom.xos", MicRole::meetingApp(Platform::zoom)}},
      {"com.google.Chromex", std::nullopt, std::nullopt},
      {"com.tinyspeck.slackmacgap", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      // A WebKit helper stands for its owner, when it has one outside WebKit.
      {"com.apple.WebKit.GPU", "com.apple.Safari",
       Classified{"com.apple.Safari", MicRole::browser()}},
      {"com.apple.WebKit.GPU", std::nullopt, std::nullopt},
      {"com.apple.WebKit.GPU", "com.apple.WebKit.Networking", std::nullopt},
      {"com.apple.WebKit.GPU", "com.tinyspeck.slackmacgap", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.bundleID);
    EXPECT_EQ(MicActivityMonitor::classify(row.bundleID, row.owner), row.expected);
  }
}

TEST(MicActivityMonitor, ReportsRunningInputsOfKnownApplicationsOncePerApplication) {
  ScriptedAudioSystem audio;
  ScriptedProcesses processes;
  processes.entries = {
      {1, {{"systemd"}, std::nullopt}},
      {5, {{"gnome-terminal-server"}, 1}},
      {12, {{"parecord"}, 5}},
      {20, {{"chrome"}, 1}},
      {21, {{"chrome_crashpad", "WebKitWebProcess"}, 20}},
      {22, {{"WebKitWebProcess"}, 20}},
      {30, {{"us.zoom.Zoom", "ZoomLauncher"}, 1}},
      {40, {{"helper"}, 1}},
  };
  MicActivityMonitor monitor(audio, processes);
  EXPECT_TRUE(monitor.captures().empty()) << "nothing records";

  auto stream = [](std::int32_t pid, std::string binary, bool corked = false,
                   bool fromMonitor = false) {
    AudioSourceOutput output;
    output.processID = pid;
    output.processBinary = std::move(binary);
    output.corked = corked;
    output.fromMonitor = fromMonitor;
    return output;
  };
  audio.setSourceOutputs({
      stream(20, "chrome", true),      // paused
      stream(30, "zoom", false, true), // records what is played
      stream(12, "parecord"),          // a terminal's tool: not a meeting application
      stream(21, "WebKitWebProcess"),  // a helper of Chrome
      stream(22, "WebKitWebProcess"),  // a second helper of Chrome: folded into the first
      stream(30, ""),                  // Zoom by its Flatpak id
      stream(40, "helper"),            // a helper of nobody the table knows
      stream(-1, "firefox"),           // no process identifier, named by its program
      stream(-1, "some-tool"),
  });
  std::vector<MicCapture> expected{
      {21, "com.google.Chrome", MicRole::browser()},
      {30, "us.zoom.xos", MicRole::meetingApp(Platform::zoom)},
      {-1, "org.mozilla.firefox", MicRole::browser()},
  };
  EXPECT_EQ(monitor.captures(), expected);
}

TEST(MicActivityMonitor, AMeetingProgramRecordingOnTheSoundServerIsReportedWhileItRecords) {
  testing::TempFolder folder{"orv-mic-monitor"};
  fs::path fifo = folder.path() / "voice.fifo";
  testing::PrivatePulseServer server{
      {"module-null-sink sink_name=speakers",
       "module-pipe-source source_name=voice rate=16000 channels=1 format=s16le file=" +
           fifo.string()}};
  // The sound recorder under the name of a meeting program.
  fs::path zoom = folder.path() / "zoom";
  fs::copy_file(fs::canonical("/usr/bin/parecord"), zoom);
  fs::permissions(zoom, fs::perms::owner_all);
  std::string server_arg = "--server=" + server.address();
  std::vector<std::string> args{zoom.string(), "--record", "--device=voice", server_arg,
                                "/dev/null"};
  std::vector<std::string> env{"HOME=" + (folder.path() / "home").string(), "LANG=C",
                               "XDG_RUNTIME_DIR=" + folder.path().string()};
  std::vector<char*> argv, envp;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t recorder = -1;
  ASSERT_EQ(::posix_spawn(&recorder, zoom.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);

  PulseAudioSystem audio(server.address());
  MicActivityMonitor monitor(audio);
  auto waitFor = [&](auto done) {
    for (int i = 0; i < 200; ++i) {
      if (done(monitor.captures()))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  std::vector<MicCapture> expected{
      {std::int32_t(recorder), "us.zoom.xos", MicRole::meetingApp(Platform::zoom)}};
  EXPECT_TRUE(waitFor([&](const auto& captures) { return captures == expected; })) << server.log();

  ::kill(recorder, SIGTERM);
  ::waitpid(recorder, nullptr, 0);
  EXPECT_TRUE(waitFor([](const auto& captures) { return captures.empty(); }));
}

} // namespace
} // namespace orv
