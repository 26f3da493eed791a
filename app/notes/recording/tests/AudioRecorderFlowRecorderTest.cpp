// The flow's recorder over the real dictation recorder on a scripted microphone: the start's
// failure text, a stop with nothing recorded, and deleting exactly the file of one recording.
#include "app/notes/recording/AudioRecorderFlowRecorder.h"

#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

class FlowRecorderTest : public ::testing::Test {
protected:
  void SetUp() override {
    orv::testing::useDeskMic(audio);
    settings.set("micPermissionGranted", true);
    devices = std::make_unique<AudioInputDeviceManager>(audio, settings, clock);
    service = std::make_unique<AudioRecorderService>(AudioRecorderService::Environment{
        *devices, settings, clock, clock, player, folder.path() / "Orvindle"});
    recorder = std::make_unique<AudioRecorderFlowRecorder>(*service, [] { return true; });
  }

  // Starts a recording and returns its failure text, or nothing on success. The outer optional
  // tells whether the callback ran at all, the inner one what it reported; "no answer" keeps a
  // silent recorder from looking like a success.
  std::optional<std::string> start() {
    std::optional<std::optional<std::string>> outcome;
    recorder->startRecording([&](auto failure) { outcome = failure; });
    clock.advanceSeconds(0.2);
    EXPECT_TRUE(outcome);
    return outcome.value_or("no answer");
  }
  std::optional<FullScreenRecordingFlow::RecordingResult> recordOneSecond() {
    clock.advanceSeconds(1); // a new file name
    EXPECT_EQ(start(), std::nullopt);
    // Ten blocks of 2400 samples, each followed by 0.1 s on the clock, make 24,000 samples in one
    // second.
    for (int i = 0; i < 10; ++i) {
      audio.feed(std::vector<float>(2400, 0.1f));
      clock.advanceSeconds(0.1);
    }
    std::optional<FullScreenRecordingFlow::RecordingResult> result;
    recorder->stopRecording([&](auto r) { result = std::move(r); });
    clock.advanceSeconds(0.1);
    return result;
  }

  // Members are destroyed in reverse order, so the recorder goes before the service it was built
  // on, the service before the devices, and the folder last. Keep this order when adding a member.
  testing::TempFolder folder{"orv-flow-recorder"};
  ManualClock clock;
  ScriptedAudioSystem audio;
  SettingsStore settings{folder.path() / "settings.json"};
  DictationSoundPlayer player;
  std::unique_ptr<AudioInputDeviceManager> devices;
  std::unique_ptr<AudioRecorderService> service;
  std::unique_ptr<AudioRecorderFlowRecorder> recorder;
};

TEST_F(FlowRecorderTest, ARefusedMicrophoneGivesTheRecordersTextAndAnIdleStopGivesNothing) {
  audio.setAccessGranted(false);
  EXPECT_EQ(start(), "Microphone access is required to record audio. Please enable it in "
                     "Settings > Privacy > Microphone.");
  // The flag proves that the callback ran; without it the check inside the callback could be
  // skipped and the test would still pass.
  bool answered = false;
  recorder->stopRecording([&](auto result) {
    answered = true;
    EXPECT_FALSE(result);
  });
  clock.advanceSeconds(0.1);
  EXPECT_TRUE(answered);
}

TEST_F(FlowRecorderTest, DeletingAnOlderRecordingLeavesTheRecordersNewerFileAlone) {
  auto first = recordOneSecond();
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->data.empty());
  auto second = recordOneSecond();
  ASSERT_TRUE(second);
  // Two recordings under one name would make the checks below meaningless, so the test ends here
  // if the names are equal.
  ASSERT_NE(first->fileURL, second->fileURL);
  ASSERT_TRUE(fs::exists(first->fileURL));

  recorder->deleteRecordingFile(first->fileURL);
  EXPECT_FALSE(fs::exists(first->fileURL));
  EXPECT_TRUE(fs::exists(second->fileURL));
  // Deleting the older file must also leave the service's own URL on the second recording, not
  // just leave that file on disk.
  EXPECT_EQ(service->recordingURL(), second->fileURL);

  recorder->deleteRecordingFile(second->fileURL); // the recorder's own: deleted and forgotten
  EXPECT_FALSE(fs::exists(second->fileURL));
  EXPECT_FALSE(service->recordingURL());
}

} // namespace
} // namespace orv
