/*
 * Checks the microphone monitor in three widening steps: the classification table by itself,
 * scripted recording streams joined with a scripted process tree, and real recorder processes on a
 * private sound server. The scripted test passes both the audio system and the process table in;
 * the live test passes only the audio system and leaves process lookup to the monitor's default.
 * Captures are compared as whole vectors, so their order counts as well as their content.
 */
#include "app/meetings/detection/MicActivityMonitor.h"

#include "app/meetings/detection/tests/NamedRecorder.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  // An identifier with no entry and one with no parent give the same answer, so a walk up the tree
  // ends alike at process 1 and at a gap.
  std::optional<std::int32_t> parent(std::int32_t pid) const override {
    auto it = entries.find(pid);
    return it == entries.end() ? std::nullopt : it->second.parent;
  }
};

// The result carries the table's spelling, not the input's. When two table entries fit, the longer
// wins: "com.google.chrome.beta.renderer" is the beta, not plain Chrome. "com.google.Chromex"
// matches nothing because no dot follows the known name.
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
  // Process 22 has only a WebKit name, so its tie to Chrome is its parent 20. The same kind of
  // walk from 12 passes the terminal and ends at 1 without a match.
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

  // The defaults describe a stream that counts, neither paused nor recording playback; each flag
  // turns on one reason to leave it out.
  auto stream = [](std::int32_t pid, std::string binary, bool corked = false,
                   bool fromMonitor = false) {
    AudioSourceOutput output;
    output.processID = pid;
    output.processBinary = std::move(binary);
    output.corked = corked;
    output.fromMonitor = fromMonitor;
    return output;
  };
  // Nine streams give three captures. Process 30 appears twice: its playback stream is dropped,
  // while the later one has no program name and must be recognised through the process table.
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
  // Each capture keeps the identifier of the first stream that counted, so Chrome is 21 rather
  // than its parent 20, and Firefox keeps -1.
  std::vector<MicCapture> expected{
      {21, "com.google.Chrome", MicRole::browser()},
      {30, "us.zoom.xos", MicRole::meetingApp(Platform::zoom)},
      {-1, "org.mozilla.firefox", MicRole::browser()},
  };
  EXPECT_EQ(monitor.captures(), expected);
}

TEST(MicActivityMonitor, AMeetingProgramRecordingOnTheSoundServerIsReportedWhileItRecords) {
  // Declared first and so destroyed last: the recorders stop before the server object and the
  // folder holding their programs go away.
  testing::TempFolder folder{"orv-mic-monitor"};
  fs::path fifo = folder.path() / "voice.fifo";
  // The null sink is here for its monitor source, "speakers.monitor", which carries playback; the
  // pipe source acts as the microphone.
  testing::PrivatePulseServer server{
      {"module-null-sink sink_name=speakers",
       "module-pipe-source source_name=voice rate=16000 channels=1 format=s16le file=" +
           fifo.string()}};
  // The sound recorder under the name of a meeting program.
  testing::NamedRecorder recorder(folder.path(), "zoom", server.address(), "voice");
  // A meeting program recording what is played is not on the microphone.
  testing::NamedRecorder playback(folder.path(), "teams-for-linux", server.address(),
                                  "speakers.monitor");

  PulseAudioSystem audio(server.address());
  MicActivityMonitor monitor(audio);
  auto waitFor = [&](auto done) {
    // At most 200 tries 50 ms apart, about ten seconds, because streams appear and vanish some
    // time after their process starts or ends.
    for (int i = 0; i < 200; ++i) {
      if (done(monitor.captures()))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  auto streams = [&] {
    std::string out;
    server.pactl("list short source-outputs", &out);
    // The short listing prints one line per stream, so the newlines count them.
    return std::count(out.begin(), out.end(), '\n');
  };
  // Both recorders must be connected before the captures are judged; otherwise the playback one
  // could be missing merely because it had not started yet.
  for (int i = 0; i < 200 && streams() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(streams(), 2) << server.log();
  std::vector<MicCapture> expected{
      {std::int32_t(recorder.pid()), "us.zoom.xos", MicRole::meetingApp(Platform::zoom)}};
  EXPECT_TRUE(waitFor([&](const auto& captures) { return captures == expected; })) << server.log();

  recorder.stop();
  // The playback recorder is still running here, so an empty result also shows that its stream
  // stays ignored.
  EXPECT_TRUE(waitFor([](const auto& captures) { return captures.empty(); }));
}

} // namespace
} // namespace orv
