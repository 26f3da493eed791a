#include "app/dictation/capture/DictationSoundPlayer.h"
#include "base/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orv {
namespace {

using Tone = DictationSoundPlayer::Tone;

// Records what the player asks of its voice.
class RecordingCueOutput final : public CueOutput {
public:
  void start() override {
    ++starts;
    running = startsRunning;
  }
  bool isRunning() const override { return running; }
  void play(const std::vector<float>& samples) override { played.push_back(samples.size()); }
  void stop() override { ++stops; }

  bool startsRunning = true;
  bool running = false;
  int starts = 0;
  int stops = 0;
  std::vector<size_t> played;
};

TEST(DictationSoundPlayerTest, TheCuesHaveTheirLengths) {
  DictationSoundPlayer player;
  EXPECT_EQ(player.startBuffer.size(), 3484u);
  EXPECT_EQ(player.stopBuffer.size(), 4190u);
  EXPECT_EQ(player.cancelBuffer.size(), 6616u);
  EXPECT_EQ(player.errorBuffer.size(), 11467u);
  EXPECT_EQ(player.milestoneBuffer.size(), 14995u);

  float largest = 0;
  for (float s : player.startBuffer)
    largest = std::max(largest, std::abs(s));
  EXPECT_GT(largest, 0.1532f);
  EXPECT_LE(largest, 0.0999f + 0.1532f);
}

TEST(DictationSoundPlayerTest, TonesStartWhereTheySayAndFadeOut) {
  const double rate = 1000;
  // One second: 1001 frames. A steady tone (no decay to speak of) shows the fade clearly.
  Tone steady{50, 0, 0.5, 0, 1e9, 1e9, 0.5, 0, 0};

  // Starting at or beyond the frame count: nothing. Starting on the last frame: one sample,
  // which is the silent first sample of its one-sample ramp.
  Tone late = steady;
  late.startOffset = 1.001;
  for (float s : DictationSoundPlayer::renderCue({late}, 1.0, rate))
    EXPECT_EQ(s, 0.0f);
  Tone last = steady;
  last.startOffset = 1.0;
  auto one = DictationSoundPlayer::renderCue({last}, 1.0, rate);
  ASSERT_EQ(one.size(), 1001u);
  EXPECT_EQ(one.back(), 0.0f); // sin(0) under a silent ramp: M is 0 and nothing is added

  // Attack shorter than two samples: the first sample is silent, the next is not.
  auto cue = DictationSoundPlayer::renderCue({steady}, 1.0, rate);
  EXPECT_EQ(cue[0], 0.0f);
  EXPECT_NE(cue[1], 0.0f);

  // Fade: 6 frames at this rate; the last is scaled by (cos(pi*5/6)+1)/2, not 0.
  auto raw = [&](size_t j) {
    double t = double(j) / rate;
    return std::sin(2 * std::numbers::pi * 50 * t);
  };
  double largest = 0;
  for (size_t j = 0; j < 1001; ++j)
    largest = std::max(largest, std::abs(raw(j) * (j < 1 ? 0.0 : 1.0)));
  const double factor = (std::cos(std::numbers::pi * 5 / 6) + 1) * 0.5;
  EXPECT_NEAR(cue[1000], float(float(raw(1000) * 0.5 / largest) * float(factor)), 1e-6);
  EXPECT_NE(cue[994], cue[994] * float(factor));

  // Two tones add where they overlap; no clipping.
  Tone loud = steady;
  loud.peak = 0.9;
  auto sum = DictationSoundPlayer::renderCue({loud, loud}, 1.0, rate);
  float peak = 0;
  for (float s : sum)
    peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 1.8f, 1e-3);
}

TEST(DictationSoundPlayerTest, AnImpossibleLengthGivesNoCue) {
  EXPECT_TRUE(DictationSoundPlayer::renderCue({}, NAN, 44100).empty());
  EXPECT_TRUE(DictationSoundPlayer::renderCue({}, 1e6, 44100).empty());
}

class DictationSoundPlayerGateTest : public ::testing::Test {
protected:
  DictationSoundPlayerGateTest() {
    auto out = std::make_unique<RecordingCueOutput>();
    output = out.get();
    player = std::make_unique<DictationSoundPlayer>(DictationSoundPlayer::Environment{
        clock, clock, [this] { return soundsOn; }, std::move(out)});
    player->setMeetingBusyCheck([this] { return meeting; });
  }
  ManualClock clock;
  bool soundsOn = true;
  bool meeting = false;
  RecordingCueOutput* output = nullptr;
  std::unique_ptr<DictationSoundPlayer> player;
};

TEST_F(DictationSoundPlayerGateTest, GatesInOrder) {
  struct Case {
    const char* name;
    bool soundsOn, capture, meeting;
    double sinceLast; // seconds since the last cue, < 0: none yet
    bool engineStarts;
    bool played;
    int starts; // the voice is only started when every gate before it passed
  };
  const Case cases[] = {
      {"plays", true, false, false, -1, true, true, 1},
      {"sounds off", false, false, false, -1, true, false, 0},
      {"capturing", true, true, false, -1, true, false, 0},
      {"meeting", true, false, true, -1, true, false, 0},
      {"50 ms after the last", true, false, false, 0.05, true, false, 0},
      {"65 ms after the last", true, false, false, 0.065, true, true, 1},
      {"engine does not start", true, false, false, -1, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->lastPlayback.reset();
    if (c.sinceLast >= 0) {
      player->lastPlayback = clock.now();
      clock.advanceSeconds(c.sinceLast);
    }
    const auto before = player->lastPlayback;
    output->running = false;
    output->starts = 0;
    output->played.clear();
    output->startsRunning = c.engineStarts;
    soundsOn = c.soundsOn;
    meeting = c.meeting;
    player->captureActive = c.capture;
    EXPECT_EQ(player->play(player->stopBuffer), c.played);
    EXPECT_EQ(output->starts, c.starts);
    EXPECT_EQ(output->played.size(), c.played ? 1u : 0u);
    EXPECT_EQ(player->lastPlayback, c.played ? std::optional(clock.now()) : before);
  }
}

TEST_F(DictationSoundPlayerGateTest, ADroppedCueIsNeverQueued) {
  EXPECT_TRUE(player->play(player->startBuffer));
  clock.advanceSeconds(0.05);
  EXPECT_FALSE(player->play(player->stopBuffer));
  clock.advanceSeconds(1);
  EXPECT_EQ(output->played, std::vector<size_t>{3484});
  player->captureActive = true;
  EXPECT_FALSE(player->play(player->stopBuffer));
  player->captureActive = false; // the recorder cleared it: the stop cue plays
  EXPECT_TRUE(player->play(player->stopBuffer));
}

TEST_F(DictationSoundPlayerGateTest, TheStartCueRingsFor110Milliseconds) {
  EXPECT_TRUE(player->playStartCue());
  EXPECT_TRUE(player->startCueRinging);
  clock.advanceSeconds(0.109);
  EXPECT_TRUE(player->startCueRinging);
  EXPECT_EQ(output->stops, 0);
  clock.advanceSeconds(0.002);
  EXPECT_FALSE(player->startCueRinging);
  EXPECT_EQ(output->stops, 1);
  EXPECT_EQ(player->playerNode.stopCount(), 1);

  // A start cue that did not play opens no window; a player gone before the window ends is
  // not touched.
  soundsOn = false;
  clock.advanceSeconds(1);
  EXPECT_FALSE(player->playStartCue());
  EXPECT_FALSE(player->startCueRinging);
  soundsOn = true;
  EXPECT_TRUE(player->playStartCue());
  player.reset();
  clock.advanceSeconds(0.2);
}

} // namespace
} // namespace orv
