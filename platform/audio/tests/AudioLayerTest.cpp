/*
 * Tests the audio layer against real tools instead of mocks. Written files are decoded again and
 * inspected with ffprobe, converted audio is judged by its length and level, and the PulseAudio
 * system talks to a private server whose sources the fixture defines. The signal is a sine
 * throughout the file and converter tests, because its level is known from its amplitude and a
 * break between buffers would disturb it.
 */
#include "platform/audio/AudioConverter.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

namespace orv {
namespace {

using testing::decodeAudio;
using testing::rmsDecibels;

// Fills every channel with the same tone. `startFrame` carries the phase on from one buffer to the
// next: at 48000 Hz, a buffer with `startFrame` 480 begins 10 ms into the tone.
PcmBuffer sine(const AudioFormat& format, size_t frames, double hz, float amplitude,
               size_t startFrame = 0) {
  PcmBuffer b = PcmBuffer::make(format, frames);
  b.frameLength = frames;
  for (size_t i = 0; i < frames; ++i) {
    float v =
        amplitude * float(std::sin(2 * M_PI * hz * double(startFrame + i) / format.sampleRate));
    for (auto& channel : b.channels)
      channel[i] = v;
  }
  return b;
}

TEST(AudioFileWriter, WritesOwnerOnlyAacWhoseDecodedAudioHasTheWrittenLengthAndLevel) {
  testing::TempFolder folder;
  auto path = folder.path() / "tone.m4a";
  std::string error;
  auto writer = AudioFileWriter::open(path, AudioFileSettings{}, &error);
  ASSERT_TRUE(writer) << error;
  EXPECT_EQ(writer->processingFormat(), (AudioFormat{24000, 1}));
  // 2.5 s of a 440 Hz tone at -6 dBFS peak, in uneven buffers.
  size_t written = 0;
  // Six buffers of each size make 6 * 2987 = 17922 frames. None of the sizes is a multiple of the
  // encoder's 1024-sample frame, so samples have to be carried over between writes.
  for (size_t n : {100u, 480u, 2400u, 7u}) {
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(writer->write(sine({24000, 1}, n, 440, 0.5f, written), &error)) << error;
      written += n;
    }
  }
  // Adds 43 more buffers, since 42 would reach only 59922, and `written` ends at 60922 frames,
  // about 2.54 s.
  while (written < 60000) {
    ASSERT_TRUE(writer->write(sine({24000, 1}, 1000, 440, 0.5f, written)));
    written += 1000;
  }
  ASSERT_TRUE(writer->close(&error)) << error;
  // A closed writer must refuse further audio.
  EXPECT_FALSE(writer->write(sine({24000, 1}, 10, 440, 0.5f)));

  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string probe;
  testing::runCommand("ffprobe -v error -show_entries stream=codec_name,sample_rate,channels,"
                      "bit_rate -of default=nw=1 " +
                          testing::shellQuote(path.string()),
                      &probe);
  EXPECT_NE(probe.find("codec_name=aac"), std::string::npos) << probe;
  EXPECT_NE(probe.find("sample_rate=24000"), std::string::npos) << probe;
  EXPECT_NE(probe.find("channels=1"), std::string::npos) << probe;

  // The file says exactly what was written; decoders also give the padding of the last
  // encoder frame (under 1024 samples).
  const double seconds = double(written) / 24000.0;
  std::string duration;
  testing::runCommand("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                          testing::shellQuote(path.string()),
                      &duration);
  // The tolerance of 1 ms is 24 frames, far less than an encoder frame of 1024 (about 43 ms), so a
  // duration that counted a whole extra frame would fail here.
  EXPECT_NEAR(std::stod(duration), seconds, 0.001);
  auto decoded = decodeAudio(path);
  EXPECT_GE(decoded.size(), written);
  EXPECT_LT(decoded.size(), written + 1024);
  // A sine of amplitude 0.5 has an RMS of 0.354 (-9.0 dBFS).
  EXPECT_NEAR(rmsDecibels(decoded), -9.0, 1.0);
}

TEST(AudioFileWriter, RefusesBuffersOfAnotherFormatAndUnwritablePlaces) {
  testing::TempFolder folder;
  auto writer = AudioFileWriter::open(folder.path() / "a.m4a", AudioFileSettings{});
  ASSERT_TRUE(writer);
  std::string error;
  // Only the sample rate differs from the writer's 24000 Hz mono: the writer does not resample, it
  // refuses.
  EXPECT_FALSE(writer->write(sine({48000, 1}, 480, 440, 0.5f), &error));
  EXPECT_FALSE(error.empty());
  // The parent folder does not exist, and opening a writer must not create it.
  EXPECT_FALSE(
      AudioFileWriter::open(folder.path() / "missing" / "a.m4a", AudioFileSettings{}, &error));
  EXPECT_NE(error.find("could not create"), std::string::npos);
}

TEST(AudioConverter, ResamplesAcrossBuffersAndTakesTheFirstChannelForMono) {
  auto converter = AudioConverter::create({48000, 2}, {24000, 1});
  ASSERT_TRUE(converter);
  EXPECT_EQ(converter->channelMap(), (std::vector<int>{0}));
  std::vector<float> out;
  for (int i = 0; i < 100; ++i) { // 1 s in 10 ms buffers; the second channel is silent
    PcmBuffer in = sine({48000, 2}, 480, 1000, 0.5f, size_t(i) * 480);
    // Silence tells taking the first channel from mixing: an average of both would halve the
    // amplitude and give about -15 dBFS, well outside the level check below.
    std::fill(in.channels[1].begin(), in.channels[1].end(), 0.0f);
    // 480 frames at 48000 Hz become 240 at 24000 Hz; the extra room is for frames held back
    // earlier that come out with this buffer.
    PcmBuffer o = PcmBuffer::make({24000, 1}, 240 + 1024);
    ASSERT_TRUE(converter->convert(in, o));
    // The channel vectors may be longer than the audio in them, so only `frameLength` samples are
    // taken.
    out.insert(out.end(), o.channels[0].begin(), o.channels[0].begin() + long(o.frameLength));
  }
  // The resampler holds a little back, never more than a few milliseconds.
  EXPECT_GT(out.size(), 23000u);
  EXPECT_LE(out.size(), 24000u);
  // Leaves out the first 2000 frames (83 ms), so that the resampler's start does not weigh on the
  // level.
  std::vector<float> steady(out.begin() + 2000, out.end());
  EXPECT_NEAR(rmsDecibels(steady), -9.0, 0.3); // the continuous sine survives buffer edges

  EXPECT_FALSE(AudioConverter::create({0, 2}, {24000, 1}));
  // The map has one entry for each output channel, naming the input channel it takes: mono is
  // copied to both sides of stereo, and -1 marks an output channel that has no input.
  EXPECT_EQ(AudioConverter::create({24000, 1}, {24000, 2})->channelMap(), (std::vector<int>{0, 0}));
  EXPECT_EQ(AudioConverter::create({48000, 2}, {24000, 3})->channelMap(),
            (std::vector<int>{0, 1, -1}));
}

class PulseAudioSystemTest : public ::testing::Test {
protected:
  // Must stay declared before `audio`: the server has to be up when its address is read, and
  // members are destroyed in reverse, so the client disconnects before its server goes.
  testing::PrivatePulseServer server{{"module-null-source source_name=mic_a rate=48000 channels=2",
                                      "module-null-source source_name=mic_b rate=16000 channels=1",
                                      "module-null-sink sink_name=speakers"}};
  PulseAudioSystem audio{server.address()};
};

TEST_F(PulseAudioSystemTest, ListsSourcesWithTheirFormatsAndMonitors) {
  auto sources = audio.sources();
  // Two microphones and the monitor that the server adds for the sink `speakers`.
  ASSERT_EQ(sources.size(), 3u) << server.log();
  EXPECT_EQ(sources[0].name, "mic_a");
  EXPECT_EQ(sources[0].format, (AudioFormat{48000, 2}));
  EXPECT_FALSE(sources[0].isMonitor);
  EXPECT_EQ(sources[1].format, (AudioFormat{16000, 1}));
  EXPECT_EQ(sources[2].name, "speakers.monitor");
  EXPECT_TRUE(sources[2].isMonitor);
  EXPECT_TRUE(audio.accessGranted());
  EXPECT_TRUE(audio.source("mic_b"));
  EXPECT_FALSE(audio.source("nothing"));
}

TEST_F(PulseAudioSystemTest, CapturesInTheSourcesOwnFormatAndEndsWithItsSource) {
  // The handler runs on the capture's thread and refers to these locals. They are declared before
  // `capture`, so the capture is gone before they are, even when an assertion leaves the test
  // early.
  std::mutex mutex;
  AudioFormat seen;
  size_t frames = 0;
  std::atomic<bool> onOtherThread{false};
  const auto testThread = std::this_thread::get_id();
  AudioSystemFailure failure;
  auto capture = audio.startCapture(
      *audio.source("mic_a"),
      [&](const SampleBuffer& b) {
        std::lock_guard lock(mutex);
        seen = b.format;
        frames += b.frameCount();
        onOtherThread = std::this_thread::get_id() != testThread;
      },
      &failure);
  ASSERT_TRUE(capture) << failure.message;
  auto framesNow = [&] {
    std::lock_guard lock(mutex);
    return frames;
  };
  // Polls for at least 2 s (200 times 10 ms) and goes on as soon as enough frames are in.
  for (int i = 0; i < 200 && framesNow() < 9600; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(framesNow(), 9600u); // 0.2 s arrived
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen, (AudioFormat{48000, 2}));
  }
  EXPECT_TRUE(onOtherThread);

  // The source goes: the stream is not moved to another one, buffers stop.
  std::string out;
  // Unloading by name removes both microphones but not the sink, whose monitor remains as a source
  // the stream could have been moved to.
  ASSERT_EQ(server.pactl("unload-module module-null-source", &out), 0) << out;
  // Buffers already on their way may still arrive, so the count is taken after a pause. A stream
  // that still ran would add about 14400 frames in the 300 ms that follow.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  size_t after = framesNow();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(framesNow(), after);
  capture->stop();
}

TEST_F(PulseAudioSystemTest, RefusesMonitorsAndMissingSourcesAndUnreachableServers) {
  AudioSystemFailure failure;
  auto monitor = audio.source("speakers.monitor");
  ASSERT_TRUE(monitor);
  // The monitor does exist, as the line above asserts, but an ordinary capture treats it as no
  // source; monitors have `startMonitorCapture`.
  EXPECT_FALSE(audio.startCapture(
      *monitor, [](const SampleBuffer&) {}, &failure));
  EXPECT_EQ(failure.kind, AudioSystemError::noSuchSource);
  AudioSource gone;
  gone.name = "gone";
  EXPECT_FALSE(audio.startCapture(
      gone, [](const SampleBuffer&) {}, &failure));
  EXPECT_EQ(failure.kind, AudioSystemError::noSuchSource);

  PulseAudioSystem nowhere("unix:" + (server.folder() / "no-such-socket").string());
  EXPECT_TRUE(nowhere.sources().empty());
  EXPECT_FALSE(nowhere.defaultSourceName());
  EXPECT_TRUE(nowhere.accessGranted()); // unreachable is not refused
  // The source description comes from the server that does answer, so only the connection can be
  // the reason for this failure.
  EXPECT_FALSE(nowhere.startCapture(
      *audio.source("mic_a"), [](const SampleBuffer&) {}, &failure));
  EXPECT_EQ(failure.kind, AudioSystemError::serverUnavailable);
}

} // namespace
} // namespace orv
