#include "platform/whisper/WhisperAudioFile.h"
#include "platform/whisper/WhisperRecognizerError.h"

#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

using namespace orv;

namespace {

// A 16-bit PCM WAV file with the given interleaved samples.
void writeWav(const std::filesystem::path& file, int rate, int channels,
              const std::vector<int16_t>& samples) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t data = uint32_t(samples.size() * 2);
  out << "RIFF";
  u32(36 + data);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  u32(uint32_t(rate * channels * 2));
  u16(uint16_t(channels * 2));
  u16(16);
  out << "data";
  u32(data);
  out.write(reinterpret_cast<const char*>(samples.data()), data);
}

// A folder of its own per test: tests run in parallel processes.
struct Folder {
  test::TempFolder temp;
  const std::filesystem::path& path = temp.path();
};

} // namespace

TEST(WhisperAudioFile, SumsTheChannelsAt16kHz) {
  Folder folder;
  // One second of stereo at 16 kHz: left 0.25, right 0.125 everywhere.
  std::vector<int16_t> stereo;
  for (int i = 0; i < 16000; ++i) {
    stereo.push_back(8192);
    stereo.push_back(4096);
  }
  writeWav(folder.path / "stereo.wav", 16000, 2, stereo);
  auto samples = WhisperAudioFile::load(folder.path / "stereo.wav");
  ASSERT_EQ(samples.size(), 16000u);
  EXPECT_NEAR(samples[8000], 0.375f, 1e-4); // the sum, not the mean of 0.1875

  // 48 kHz mono comes out at 16 kHz.
  writeWav(folder.path / "mono48k.wav", 48000, 1, std::vector<int16_t>(48000, 16384));
  auto resampled = WhisperAudioFile::load(folder.path / "mono48k.wav");
  EXPECT_NEAR(double(resampled.size()), 16000.0, 64.0);
  EXPECT_NEAR(resampled[8000], 0.5f, 1e-3);
}

TEST(WhisperAudioFile, UnreadableFilesFailWithAudio) {
  Folder folder;
  std::ofstream(folder.path / "text.wav") << "no audio in here";
  for (auto file : {folder.path / "absent.wav", folder.path / "text.wav"}) {
    try {
      WhisperAudioFile::load(file);
      ADD_FAILURE() << file;
    } catch (const WhisperRecognizerError& e) {
      EXPECT_EQ(e.code, WhisperRecognizerError::Code::audio);
    }
  }
}
