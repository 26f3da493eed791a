#include "app/meetings/hotkeys/UnfinishedMeetingStore.h"
#include "platform/audio/AudioFileWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// `seconds` of tone into `file` as the capture writes its tracks; with `killed`, the file is
// what a kill -9 leaves (a copy taken while the writer still has it open).
void writeTrack(const fs::path& file, double seconds, bool killed) {
  const fs::path open = file.string() + ".open";
  auto writer = AudioFileWriter::open(open, MeetingCaptureService::trackFileSettings());
  ASSERT_TRUE(writer);
  PcmBuffer b = PcmBuffer::make({16000, 1}, 1600);
  b.frameLength = 1600;
  for (int tenth = 0; tenth < int(std::lround(seconds * 10)); ++tenth) {
    for (size_t i = 0; i < 1600; ++i)
      b.channels[0][i] = 0.3f * std::sin(float(tenth * 1600 + int(i)) * 0.17f);
    ASSERT_TRUE(writer->write(b));
  }
  if (killed)
    fs::copy_file(open, file);
  writer->close();
  if (!killed)
    fs::rename(open, file);
  fs::remove(open);
}

class UnfinishedMeetingStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("orv-kept-meetings-" + std::to_string(getpid()));
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  MeetingCaptureService::Recording meeting(const std::string& name, double seconds, bool killed) {
    const fs::path folder = root / name;
    fs::create_directories(folder);
    writeTrack(folder / "mic.m4a", seconds, killed);
    writeTrack(folder / "system.m4a", seconds, killed);
    return {folder / "mic.m4a", folder / "system.m4a"};
  }
  fs::path root;
};

// A meeting killed while it records is offered with its real start and the length its tracks
// hold; one stopped keeps the stop's length; a short or unreadable one says so; only this
// account's (and those of builds that named none) are listed.
TEST_F(UnfinishedMeetingStoreTest, ListsThisAccountsMeetingsWithTheirStartAndTheirKeptLength) {
  const WallTime at = wallTimeFromSeconds(1797667200);
  auto killed = meeting("2026-12-19_08-00-00", 12.4, true);
  UnfinishedMeetingStore::markStarted(killed, at, 7);
  auto stopped = meeting("2026-12-19_09-00-00", 6, false);
  UnfinishedMeetingStore::markStarted(stopped, at + std::chrono::hours(1), 7);
  stopped.duration = 6.0;
  UnfinishedMeetingStore::keep(stopped);
  auto brief = meeting("2026-12-19_10-00-00", 0.5, false);
  UnfinishedMeetingStore::markStarted(brief, at, 7);
  auto others = meeting("2026-12-19_11-00-00", 5, false);
  UnfinishedMeetingStore::markStarted(others, at, 8);
  auto unnamed = meeting("2026-12-19_12-00-00", 5, false);
  UnfinishedMeetingStore::markStarted(unnamed, at, std::nullopt);
  fs::create_directories(root / "2026-12-19_13-00-00");
  std::ofstream(root / "2026-12-19_13-00-00" / "mic.m4a") << "not audio";
  UnfinishedMeetingStore::keep(
      {root / "2026-12-19_13-00-00" / "mic.m4a", root / "2026-12-19_13-00-00" / "system.m4a", 30});

  auto kept = UnfinishedMeetingStore::list(root, 7);
  ASSERT_EQ(kept.size(), 5u);
  EXPECT_EQ(kept[0].recording.micURL, killed.micURL);
  EXPECT_EQ(kept[0].startedAt, at);
  EXPECT_TRUE(kept[0].readable);
  EXPECT_GE(kept[0].seconds, 12.4 - 1.5); // all but the last second or so
  EXPECT_LE(kept[0].seconds, 12.4 + 0.2);
  EXPECT_EQ(kept[0].recording.duration, kept[0].seconds);
  EXPECT_FALSE(kept[0].tooShort());
  EXPECT_NEAR(kept[1].recording.duration, 6, 0.01);
  EXPECT_TRUE(kept[2].tooShort());
  EXPECT_TRUE(kept[2].readable);
  EXPECT_EQ(kept[3].recording.micURL, unnamed.micURL);
  EXPECT_FALSE(kept[4].readable);
  EXPECT_TRUE(kept[4].tooShort());

  // Removing one, as the user chose, takes its whole folder; releasing leaves the audio.
  UnfinishedMeetingStore::remove(kept[4]);
  EXPECT_FALSE(fs::exists(root / "2026-12-19_13-00-00"));
  UnfinishedMeetingStore::release(stopped);
  EXPECT_TRUE(fs::exists(stopped.micURL));
  EXPECT_EQ(UnfinishedMeetingStore::list(root, 7).size(), 3u);
  EXPECT_EQ(UnfinishedMeetingStore::list(root, 8).size(), 2u);
}

// Tracks that are no plain files of their folder are never handed to the decoder, and never
// waited on: such a meeting is listed as unreadable, offered only for removal, and left as it is.
TEST_F(UnfinishedMeetingStoreTest, TracksThatAreNoPlainFilesAreNeitherOpenedNorWaitedOn) {
  const WallTime at = wallTimeFromSeconds(1797667200);
  auto good = meeting("2026-12-19_08-00-00", 3, false);
  UnfinishedMeetingStore::markStarted(good, at, 7);
  struct Case {
    const char* name;
    const char* track; // the one replaced
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a FIFO as the microphone's track", "mic.m4a",
       [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a FIFO as the system's track", "system.m4a",
       [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to a device", "mic.m4a",
       [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a link to a good track of another folder", "mic.m4a",
       [&](const fs::path& p) { fs::create_symlink(good.micURL, p); }},
  };
  int n = 9;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto damaged = meeting("2026-12-19_0" + std::to_string(n--) + "-30-00", 3, false);
    UnfinishedMeetingStore::markStarted(damaged, at, 7);
    const fs::path replaced = damaged.micURL.parent_path() / c.track;
    fs::remove(replaced);
    c.make(replaced);
    auto kept = UnfinishedMeetingStore::list(root, 7);
    ASSERT_EQ(kept.size(), 2u);
    const auto& listed = kept[0].recording.micURL == good.micURL ? kept[1] : kept[0];
    EXPECT_FALSE(listed.readable);
    EXPECT_TRUE(kept[0].recording.micURL == good.micURL ? kept[0].readable : kept[1].readable);
    EXPECT_EQ(fs::symlink_status(replaced).type() == fs::file_type::regular, false);
    UnfinishedMeetingStore::remove(listed);
  }
}

} // namespace
} // namespace orv
