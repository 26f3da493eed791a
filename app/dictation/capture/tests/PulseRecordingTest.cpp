// The recorder and the device manager against a real PulseAudio server that the test starts
// itself: null sources as microphones, a pipe source fed with espeak-ng speech.

#include "app/dictation/capture/AudioRecorderService.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace orv {
namespace {
namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

// Joins recorder, device manager and audio system to a private server. Results arrive through
// callbacks and change events, so start() and stop() turn them into blocking calls by pumping
// main-thread work until the answer is there or 10 s have passed.
class PulseRecordingTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing::useThrowawayClientHome(folder.path() / "client");
    Log::setSink([this](const std::string& l) {
      // The lock lets a line be added from another thread while logged() searches the list.
      std::lock_guard lock(logMutex);
      logLines.push_back(l);
    });
    audio = std::make_unique<PulseAudioSystem>(server.address());
    devices = std::make_unique<AudioInputDeviceManager>(*audio, settings, clock);
    recorder = std::make_unique<AudioRecorderService>(AudioRecorderService::Environment{
        *devices, settings, clock, clock, player, folder.path() / "Orvindle"});
  }
  void TearDown() override {
    // Torn down from user to used: the recorder refers to the device manager, which refers to the
    // audio system. The log sink goes last, so lines logged during this teardown still reach live
    // members.
    recorder.reset();
    devices.reset();
    audio.reset();
    Log::setSink({});
  }

  // Runs main-thread work and moves the manual clock with real time, until `done` or `limit`.
  template <typename Pred> bool pumpUntil(Pred done, double limit) {
    return testing::pumpWithRealTime(clock, done, limit);
  }
  void pumpFor(double s) { testing::pumpWithRealTimeFor(clock, s); }

  AudioRecorderService::StartOutcome start() {
    std::optional<AudioRecorderService::StartOutcome> outcome;
    recorder->startRecording([&](auto o) { outcome = o; });
    EXPECT_TRUE(pumpUntil([&] { return outcome.has_value(); }, 10));
    // On a timeout the expectation above has already failed the test; startFailed merely gives the
    // caller a value to inspect.
    return outcome.value_or(AudioRecorderService::StartOutcome{RecordingError::startFailed});
  }
  std::optional<AudioRecorderService::RecordingResult> stop() {
    std::optional<AudioRecorderService::RecordingResult> result;
    // A separate flag is needed because an empty result is also a valid answer and could not be
    // told from no answer yet.
    bool done = false;
    recorder->stopRecording([&](auto r) {
      result = std::move(r);
      done = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return done; }, 10));
    return result;
  }
  bool logged(const std::string& line) {
    std::lock_guard lock(logMutex);
    // Compares whole lines, so a caller must pass the complete message, prefix included.
    return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
  }
  bool listed(const std::string& uid) {
    for (auto& d : devices->devices())
      if (d.uid == uid)
        return true;
    return false;
  }

  testing::TempFolder folder{"orv-dictation"};
  testing::TempFolder fifoFolder{"orv-fifo"};
  // Must stay between fifoFolder and server: members are initialised in declaration order, and the
  // server's module arguments use this path.
  fs::path fifo = fifoFolder.path() / "speech.fifo";
  testing::PrivatePulseServer server{
      {"module-null-source source_name=quiet_mic rate=48000 channels=2",
       "module-pipe-source source_name=speech rate=22050 channels=1 format=s16le file=" +
           fifo.string(),
       "module-null-sink sink_name=speakers"}};
  ManualClock clock;
  SettingsStore settings{folder.path() / "settings.json"};
  DictationSoundPlayer player;
  std::unique_ptr<PulseAudioSystem> audio;
  std::unique_ptr<AudioInputDeviceManager> devices;
  std::unique_ptr<AudioRecorderService> recorder;
  std::mutex logMutex;
  std::vector<std::string> logLines;
};

TEST_F(PulseRecordingTest, DevicesFollowTheServerAndMonitorsAreNoMicrophones) {
  ASSERT_TRUE(server.pactl("set-default-source quiet_mic") == 0);
  ASSERT_TRUE(pumpUntil(
      [&] {
        return devices->systemDefaultDevice() && devices->systemDefaultDevice()->uid == "quiet_mic";
      },
      5));
  EXPECT_TRUE(listed("quiet_mic"));
  EXPECT_TRUE(listed("speech"));
  EXPECT_FALSE(listed("speakers.monitor"));
  // The exact count also rules out a monitor listed under some other name.
  EXPECT_EQ(devices->devices().size(), 2u);

  // New sources arrive through the server's change events, with their kinds.
  std::string out;
  ASSERT_EQ(server.pactl("load-module module-remap-source master=quiet_mic source_name=bt_mic "
                         "source_properties=device.bus=bluetooth",
                         &out),
            0)
      << out;
  ASSERT_EQ(server.pactl("load-module module-remap-source master=quiet_mic "
                         "source_name=internal_mic source_properties=device.form_factor=internal",
                         &out),
            0)
      << out;
  ASSERT_TRUE(pumpUntil([&] { return listed("bt_mic") && listed("internal_mic"); }, 5));
  for (auto& d : devices->devices()) {
    // Comparing the flag with the name test checks both directions: bt_mic must have it and the
    // other sources must not.
    EXPECT_EQ(d.isBluetooth, d.uid == "bt_mic") << d.uid;
    EXPECT_EQ(d.isBuiltIn, d.uid == "internal_mic") << d.uid;
  }

  // A monitor reported as the default counts as no default device, and a start fails.
  ASSERT_EQ(server.pactl("set-default-source speakers.monitor"), 0);
  ASSERT_TRUE(pumpUntil([&] { return !devices->systemDefaultDevice(); }, 5));
  // The label describes the choice, not the hardware, so it stays the same with no usable default.
  EXPECT_EQ(devices->selectionLabel(), "System default");
  EXPECT_EQ(start().error, RecordingError::startFailed);
  EXPECT_TRUE(logged("[AudioRecorder] start failed: no input device"));
}

TEST_F(PulseRecordingTest, ATakeFromTheChosenSourceCarriesTheSpokenSignal) {
  auto speech = testing::speak("hello world this is a test", folder.path());
  ASSERT_GT(speech.samples.size(), 10000u);
  ASSERT_EQ(speech.rate, 22050);
  std::vector<float> reference;
  for (auto s : speech.samples)
    reference.push_back(float(s) / 32768.0f);
  // At 22050 Hz this adds 6615 zero samples. They lower the RMS of the reference just as the pause
  // lowers that of the take.
  reference.resize(reference.size() + size_t(speech.rate * 0.3), 0.0f); // the feeder's pause
  const double speechLevel = testing::rmsDecibels(reference);

  // The default is a silent source, so any signal in the take must have come from the selected
  // one.
  ASSERT_EQ(server.pactl("set-default-source quiet_mic"), 0);
  devices->refresh();
  devices->select("speech");
  float maxLevel = 0;
  // Keeps the highest level seen, since a single reading could fall into a pause in the speech.
  recorder->observe([&] { maxLevel = std::max(maxLevel, recorder->audioLevel()); });

  ASSERT_TRUE(start().started()) << server.log();
  auto began = Steady::now();
  {
    // The block ends the feeder's life before the elapsed time is read and the take is stopped.
    testing::PacedFeeder feeder(fifo, speech);
    pumpFor(3.2);
  }
  double elapsed = toSeconds(Steady::now() - began);
  auto result = stop();
  ASSERT_TRUE(result);
  // Whole seconds: 3.2 s of pumping counts as 3, and the value can still be read after the stop.
  EXPECT_EQ(recorder->recordingTime(), 3);
  EXPECT_GT(result->peakPower, -30.0f);
  EXPECT_GT(maxLevel, 0.3f);
  EXPECT_FALSE(logged("[AudioRecorder] WARNING: not one non-zero sample reached the file. Check "
                      "the microphone selected in Settings."));

  auto decoded = testing::decodeAudio(result->fileURL);
  // The decoded take is 24000 samples per second, so dividing gives seconds to hold against the
  // real time measured; 0.3 s is left for starting and stopping.
  EXPECT_NEAR(double(decoded.size()) / 24000.0, elapsed, 0.3);
  // 6 dB is about a factor of two in amplitude, which leaves room for resampling, lossy encoding
  // and a take that ends partway through the speech.
  EXPECT_NEAR(testing::rmsDecibels(decoded), speechLevel, 6.0)
      << "speech " << speechLevel << " dBFS";
}

TEST_F(PulseRecordingTest, AChosenSourceThatWentFallsBackAtTheNextStart) {
  ASSERT_EQ(server.pactl("set-default-source quiet_mic"), 0);
  std::string out;
  // pactl prints the index of the loaded module into out; the unload below needs it.
  ASSERT_EQ(server.pactl("load-module module-null-source source_name=usb_mic", &out), 0) << out;
  ASSERT_TRUE(pumpUntil([&] { return listed("usb_mic"); }, 5));
  devices->select("usb_mic");
  ASSERT_TRUE(start().started());
  pumpFor(0.3);
  ASSERT_TRUE(stop());
  // With the chosen source present the fallback line must be absent, otherwise finding it after
  // the second start would prove nothing.
  EXPECT_FALSE(logged("[AudioInput] chosen microphone is not connected, using the system default"));

  // Cuts the output at its first line end, so "23\n" becomes "23", a usable module index.
  ASSERT_EQ(server.pactl("unload-module " + out.substr(0, out.find_first_of("\r\n")), &out), 0)
      << out;
  ASSERT_TRUE(pumpUntil([&] { return !listed("usb_mic"); }, 5));
  // Losing the device does not clear the selection: it is marked missing while effectiveDevice()
  // resolves to the default.
  EXPECT_TRUE(devices->isSelectionMissing());
  EXPECT_EQ(devices->effectiveDevice()->uid, "quiet_mic");
  ASSERT_TRUE(start().started());
  EXPECT_TRUE(logged("[AudioInput] chosen microphone is not connected, using the system default"));
  pumpFor(0.5);
  auto result = stop();
  ASSERT_TRUE(result);
  // The default null source delivers digital silence: the take came from it.
  EXPECT_EQ(result->peakPower, -160.0f);
  // Asks for 9600 samples, 0.4 s of the 0.5 s pumped, to allow for capture starting late.
  EXPECT_GE(testing::decodeAudio(result->fileURL).size(), 24000u * 4 / 10);
  EXPECT_EQ(settings.string("preferredInputDeviceUID"), "usb_mic"); // the choice is kept
}

} // namespace
} // namespace orv
