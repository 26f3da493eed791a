// The application's meeting services on real parts: the two-track capture over a scripted sound
// server, the live audio feed and the session engine, with a scripted transcriber per track.
#include "app/shell/AppMeetingServices.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/capture/MeetingCaptureService.h"
#include "app/meetings/detection/GoogleMeetRecordingCoordinator.h"
#include "app/shell/AppMeetingPrompt.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/tests/RunUntil.h"
#include "platform/audio/ScriptedAudioSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Hears a track: one final segment for every second of audio that carries sound.
class HearingTranscriber final : public MeetingStreamingTranscribing {
public:
  explicit HearingTranscriber(MeetingTrack track) : track_(track) {}
  std::shared_ptr<MeetingTranscriptUpdateStream> updates() const override { return stream_; }
  void start() override {}
  void append(const MeetingAudioChunk& chunk) override {
    ++chunks;
    float peak = 0;
    for (float s : chunk.samples)
      peak = std::max(peak, std::abs(s));
    if (peak < 0.05f || chunk.isGapPadding)
      return;
    heard_ += int64_t(chunk.samples.size());
    if (heard_ < int64_t(chunk.sampleRate))
      return;
    heard_ = 0;
    MeetingTranscriptSegment segment;
    segment.id = (track_ == MeetingTrack::microphone ? "mic-" : "sys-") + std::to_string(next_++);
    segment.track = track_;
    segment.endMs = int64_t(double(chunk.startSample + int64_t(chunk.samples.size())) * 1000 /
                            chunk.sampleRate);
    segment.startMs = segment.endMs - 1000;
    segment.text = track_ == MeetingTrack::microphone ? "we ship on friday" : "sounds good";
    segment.isFinal = true;
    stream_->yield({segment});
  }
  void finish() override { stream_->finish(); }

  std::atomic<int> chunks{0};

private:
  MeetingTrack track_;
  std::shared_ptr<MeetingTranscriptUpdateStream> stream_ =
      std::make_shared<MeetingTranscriptUpdateStream>();
  int64_t heard_ = 0;
  int next_ = 0;
};

class SilentDiariser final : public MeetingDiarising {
public:
  void append(const MeetingAudioChunk&) override {}
  void reset() override {}
  std::vector<MeetingSpeakerTurn> finish() override { return {}; }
};

class AppMeetingServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orv-meeting-services-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1); // the capture's folder
    clock.setWallNow(WallTime(std::chrono::seconds(1'800'000'000)));
    audio.setSources({mic, monitor});
    audio.setDefaultOutputMonitor(monitor);
  }
  void TearDown() override {
    services.reset();
    clock.runPending();
    fs::remove_all(dir);
  }

  void make() {
    AppMeetingServices::Parts parts;
    parts.makeCapture = [this] {
      return std::make_unique<MeetingCaptureService>(MeetingCaptureService::Environment{
          audio, [this] { return std::optional(mic); }, clock, clock, {}});
    };
    parts.sessionDependencies = [this] {
      MeetingSessionDependencies deps;
      deps.makeTranscriber = [this](MeetingTrack track) {
        return transcribers[track] = std::make_shared<HearingTranscriber>(track);
      };
      deps.makeDiariser = [](MeetingTrack, MeetingSessionDependencies::Turns) {
        return std::make_shared<SilentDiariser>();
      };
      return deps;
    };
    services =
        std::make_unique<AppMeetingServices>(settings, clock, clock, coordinator, std::move(parts));
  }
  // Both tracks get `seconds` of a tone in 0.1 s buffers, in step with the clock.
  void play(double seconds) {
    for (int step = 0; step < int(std::lround(seconds * 10)); ++step) {
      std::vector<float> tone(1600);
      for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * std::sin(float(i) * 0.07f);
      audio.feed(tone, "mic");
      audio.feed(tone, "out.monitor", toSeconds(clock.now().time_since_epoch()));
      clock.advanceSeconds(0.1);
      clock.runPending();
    }
  }
  size_t segmentsOf(const MeetingLiveModel& model, MeetingTrack track) const {
    const auto& all = model.segments.get();
    return size_t(
        std::count_if(all.begin(), all.end(), [track](const auto& s) { return s.track == track; }));
  }

  fs::path dir;
  ManualClock clock;
  SettingsStore settings{fs::temp_directory_path() /
                         ("orv-meeting-services-settings-" + std::to_string(::getpid()) + ".json")};
  AppMeetingPrompt prompt; // logged: no display
  GoogleMeetRecordingCoordinator coordinator{{clock, clock, settings, prompt}};
  ScriptedAudioSystem audio;
  AudioSource mic{1, "mic", "Microphone", {16000, 1}};
  AudioSource monitor{2, "out.monitor", "Monitor of Output", {16000, 1}, true};
  std::map<MeetingTrack, std::shared_ptr<HearingTranscriber>> transcribers;
  std::unique_ptr<AppMeetingServices> services;
};

TEST_F(AppMeetingServicesTest, ARecordedMeetingGetsALiveModelAndTranscript) {
  make();
  EXPECT_EQ(services->startLiveSession(), nullptr) << "no capture runs yet";
  ASSERT_TRUE(services->startCapture().ok());
  auto session = services->startLiveSession();
  ASSERT_TRUE(session);
  auto model = session->model();
  ASSERT_TRUE(model);
  EXPECT_EQ(session->sessionID().size(), 36u) << session->sessionID();
  EXPECT_EQ(model->startedAt.get(), clock.wallNow());
  EXPECT_EQ(services->meetingCapture().liveFeed != nullptr, true);
  ASSERT_TRUE(
      test::runUntil(clock, [&] { return model->phase.get() == MeetingSessionPhase::recording; }));

  // The captured tracks reach the session through the capture's live feed.
  play(3);
  ASSERT_TRUE(test::runUntil(clock,
                             [&] {
                               return segmentsOf(*model, MeetingTrack::microphone) >= 2 &&
                                      segmentsOf(*model, MeetingTrack::system) >= 2;
                             }))
      << segmentsOf(*model, MeetingTrack::microphone) << " mic, "
      << segmentsOf(*model, MeetingTrack::system) << " system";
  EXPECT_EQ(model->segments.get().front().text, "we ship on friday");

  // The stop path's order: live consumers off, the capture stopped (finishing the feed), the
  // feed detached, then the session finishes and awaits review.
  services->detachLiveConsumers();
  services->detachWindowConsumer();
  ASSERT_TRUE(services->stopCapture().ok());
  services->endLiveParts();
  EXPECT_EQ(services->meetingCapture().liveFeed, nullptr);
  bool finished = false;
  session->finish([&] { finished = true; });
  ASSERT_TRUE(test::runUntil(clock, [&] { return finished; }));
  EXPECT_EQ(model->phase.get(), MeetingSessionPhase::awaitingReview);
  EXPECT_FALSE(session->hasReviewCards());
  EXPECT_GE(segmentsOf(*model, MeetingTrack::system), 2u);
}

} // namespace
} // namespace orv
