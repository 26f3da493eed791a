// The cue player on a PulseAudio server of the test's own: cues are read back from the null
// sink's monitor.

#include "app/dictation/capture/DictationSoundPlayer.h"
#include "base/ManualClock.h"
#include "platform/audio/PulseCueOutput.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>

namespace orv {
namespace {
namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

constexpr float kAudible = 2e-3f;

template <class Pred> bool waitUntil(Pred done, double limit) {
  auto deadline = Steady::now() + std::chrono::duration<double>(limit);
  while (!done()) {
    if (Steady::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class PulseCuePlaybackTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing::useThrowawayClientHome(folder.path() / "client");
    player = makePlayer(server.address());
  }

  std::unique_ptr<DictationSoundPlayer> makePlayer(const std::string& address) {
    return std::make_unique<DictationSoundPlayer>(DictationSoundPlayer::Environment{
        Clock::system(), clock, [] { return true; },
        std::make_unique<PulseCueOutput>(address, DictationSoundPlayer::outputGain,
                                         [this] { ++failures; })});
  }

  // Records `seconds` of a sink's monitor while `during` runs; mono float samples.
  std::vector<float> recordMonitor(const std::string& sink, double seconds,
                                   const std::function<void()>& during) {
    fs::path file = folder.path() / (sink + std::to_string(++recordings) + ".raw");
    std::thread recorder([&] {
      testing::runCommand("PULSE_SERVER=" + testing::shellQuote(server.address()) + " timeout " +
                          std::to_string(seconds) + " parec -d " + sink +
                          ".monitor --format=float32le --rate=44100 --channels=1 --raw > " +
                          testing::shellQuote(file.string()) + " 2>/dev/null");
    });
    // The monitor delivers silence as soon as the record stream runs.
    EXPECT_TRUE(waitUntil(
        [&] {
          std::error_code ec;
          return fs::file_size(file, ec) > 4096 && !ec;
        },
        seconds));
    during();
    recorder.join();
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
  }

  // The cue stream's "Corked:" line as the server lists it: "yes", "no", or empty without one.
  std::string cueStreamCorked() {
    std::string out;
    server.pactl("list sink-inputs", &out);
    std::istringstream lines(out);
    std::string line, corked;
    for (std::string input; std::getline(lines, line);) {
      if (line.rfind("Sink Input #", 0) == 0)
        input.clear();
      if (auto at = line.find("Corked: "); at != std::string::npos)
        input = line.substr(at + 8);
      if (line.find("media.name = \"Dictation cues\"") != std::string::npos)
        corked = input;
    }
    return corked;
  }

  static float peak(const std::vector<float>& samples) {
    float p = 0;
    for (float s : samples)
      p = std::max(p, std::abs(s));
    return p;
  }
  // Seconds from the first to the last audible sample.
  static double audibleSpan(const std::vector<float>& samples) {
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); ++i)
      if (std::abs(samples[i]) > kAudible) {
        first = std::min(first, i);
        last = i;
      }
    return first < samples.size() ? double(last - first) / 44100 : 0;
  }

  testing::TempFolder folder{"orv-cues"};
  testing::PrivatePulseServer server{{"module-null-sink sink_name=speakers rate=44100"}};
  ManualClock clock;
  std::atomic<int> failures{0};
  int recordings = 0;
  std::unique_ptr<DictationSoundPlayer> player;
};

// The stream is ready and corked before the first cue (nothing runs at rest), sounds each cue
// from its start, and is corked again once a cue has played out or was stopped.
TEST_F(PulseCuePlaybackTest, AStartCueReachesTheSinkAndAStopCueCutsACueOff) {
  player->prewarm();
  ASSERT_TRUE(waitUntil([&] { return player->engineRunning(); }, 10));
  EXPECT_EQ(cueStreamCorked(), "yes");

  auto start = recordMonitor("speakers", 3, [&] { EXPECT_TRUE(player->playStartCue()); });
  float expected = peak(player->startBuffer) * DictationSoundPlayer::outputGain;
  EXPECT_NEAR(peak(start), expected, 0.01); // scaled by the cue gain, nothing else
  EXPECT_NEAR(audibleSpan(start), 0.079, 0.02);
  EXPECT_TRUE(waitUntil([&] { return cueStreamCorked() == "yes"; }, 10)) << "after the cue";

  // The long milestone cue (0.34 s) is interrupted by the stop cue 0.1 s in: the stop cue does
  // not wait for it, and nothing of the milestone sounds after it.
  auto cut = recordMonitor("speakers", 3, [&] {
    EXPECT_TRUE(player->play(player->milestoneBuffer));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(player->play(player->stopBuffer));
  });
  EXPECT_GT(audibleSpan(cut), 0.15);
  EXPECT_LT(audibleSpan(cut), 0.30);

  // Stopping the node silences a sounding cue.
  auto stopped = recordMonitor("speakers", 3, [&] {
    EXPECT_TRUE(player->play(player->milestoneBuffer));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    player->playerNode.stop();
  });
  EXPECT_LT(audibleSpan(stopped), 0.15);
  EXPECT_TRUE(waitUntil([&] { return cueStreamCorked() == "yes"; }, 10)) << "after the stop";
  EXPECT_EQ(failures, 0);
}

TEST_F(PulseCuePlaybackTest, AStreamLostWithItsSinkIsRebuiltAtTheNextPlay) {
  player->prewarm();
  ASSERT_TRUE(waitUntil([&] { return player->engineRunning(); }, 10));
  ASSERT_EQ(server.pactl("unload-module module-null-sink"), 0);
  ASSERT_TRUE(waitUntil([&] { return !player->engineRunning(); }, 10));
  ASSERT_EQ(server.pactl("load-module module-null-sink sink_name=headset rate=44100"), 0);

  // The next play starts the rebuild without waiting for it (it may or may not sound).
  player->play(player->stopBuffer);
  ASSERT_TRUE(waitUntil([&] { return player->engineRunning(); }, 10));
  auto samples =
      recordMonitor("headset", 3, [&] { EXPECT_TRUE(player->play(player->stopBuffer)); });
  EXPECT_GT(peak(samples), 0.05);
}

TEST_F(PulseCuePlaybackTest, AServerThatNeverAnswersDoesNotHoldUpPrewarm) {
  // A socket that accepts connections into its backlog and never says a word.
  fs::path socketPath = folder.path() / "stalled";
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(fd, 4), 0);

  auto stalled = makePlayer("unix:" + socketPath.string());
  auto before = Steady::now();
  stalled->prewarm();
  EXPECT_FALSE(stalled->play(stalled->startBuffer));
  EXPECT_LT(Steady::now() - before, std::chrono::seconds(1));
  EXPECT_FALSE(stalled->engineRunning());
  stalled.reset();
  close(fd);
}

TEST_F(PulseCuePlaybackTest, NoServerMeansAudioFeedbackUnavailable) {
  auto absent = makePlayer("unix:" + (folder.path() / "nobody").string());
  absent->prewarm();
  ASSERT_TRUE(waitUntil([&] { return failures.load() == 1; }, 10));
  EXPECT_FALSE(absent->play(absent->startBuffer)); // tries again, fails again
  ASSERT_TRUE(waitUntil([&] { return failures.load() == 2; }, 10));
}

} // namespace
} // namespace orv
