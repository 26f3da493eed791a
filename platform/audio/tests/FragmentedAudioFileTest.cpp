#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/tests/AudioFileFrames.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFile = "ORV_FRAGMENT_CHILD_FILE";
constexpr const char* kChildSeconds = "ORV_FRAGMENT_CHILD_SECONDS";
constexpr const char* kChildSizeLimit = "ORV_FRAGMENT_CHILD_SIZE_LIMIT";

AudioFileSettings fragmentedTrack() {
  AudioFileSettings s;
  s.sampleRate = 16000;
  s.bitRate = 32000;
  s.fragmented = true;
  return s;
}

PcmBuffer tenthOfTone(size_t startFrame) {
  PcmBuffer b = PcmBuffer::make({16000, 1}, 1600);
  b.frameLength = 1600;
  for (size_t i = 0; i < 1600; ++i)
    b.channels[0][i] = 0.3f * float(std::sin(2 * M_PI * 440 * double(startFrame + i) / 16000));
  return b;
}

// This test program run once more as the writer of one file: it writes the given seconds of a
// tone in tenths, says so on its output and then waits to be killed. With a size limit the
// file system is "full" past that many bytes (RLIMIT_FSIZE): it writes until a write fails and
// says after how many seconds.
class FragmentedAudioFileChild : public ::testing::Test {};

TEST_F(FragmentedAudioFileChild, WritesThenWaitsToBeKilled) {
  const char* file = std::getenv(kChildFile);
  if (!file)
    GTEST_SKIP() << "started by FragmentedAudioFile in a process of its own";
  if (const char* limit = std::getenv(kChildSizeLimit)) {
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
    rlimit r{rlim_t(std::atol(limit)), rlim_t(std::atol(limit))};
    setrlimit(RLIMIT_FSIZE, &r);
  }
  const int tenths = int(std::lround(std::atof(std::getenv(kChildSeconds)) * 10));
  std::string error;
  auto writer = AudioFileWriter::open(file, fragmentedTrack(), &error);
  ASSERT_TRUE(writer) << error;
  int written = 0;
  for (; written < tenths; ++written)
    if (!writer->write(tenthOfTone(size_t(written) * 1600), &error))
      break;
  std::printf(written < tenths ? "failed after %.1f s: %s\n" : "written %.1f s%s\n", written / 10.0,
              error.c_str());
  std::fflush(stdout);
  for (;;)
    pause();
}

// Starts the writer child, waits for its line and kills it with SIGKILL; the line.
std::string writeAndKill(const fs::path& file, double seconds,
                         std::optional<long> sizeLimit = std::nullopt) {
  int fds[2];
  if (::pipe(fds) != 0)
    return "no pipe";
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string only = "--gtest_filter=FragmentedAudioFileChild.*";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::setenv(kChildFile, file.c_str(), 1);
    ::setenv(kChildSeconds, std::to_string(seconds).c_str(), 1);
    if (sizeLimit)
      ::setenv(kChildSizeLimit, std::to_string(*sizeLimit).c_str(), 1);
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(only.c_str()), nullptr};
    ::execv(self.c_str(), argv);
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string output;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  auto said = [&output] {
    for (const char* start : {"written ", "failed after "})
      if (auto at = output.find(start);
          at != std::string::npos && output.find('\n', at) != std::string::npos)
        return true;
    return false;
  };
  while (!said()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
      break;
    char buffer[512];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0)
      break;
    output.append(buffer, size_t(n));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(fds[0]);
  const auto line = output.rfind("written ") != std::string::npos
                        ? output.substr(output.rfind("written "))
                    : output.rfind("failed after ") != std::string::npos
                        ? output.substr(output.rfind("failed after "))
                        : output;
  return line;
}

double secondsIn(const fs::path& file) {
  const int64_t frames = testing::framesIn(file);
  return frames < 0 ? -1 : double(frames) / 16000;
}

// Killed with SIGKILL at several moments, a fragmented file reads back all but its last second
// or so; a plain one (its index written at its end) does not read at all.
TEST(FragmentedAudioFile, AKilledWriterLeavesAllButItsLastSecondReadable) {
  testing::TempFolder folder;
  for (double seconds : {2.5, 7.3, 31.0}) {
    SCOPED_TRACE(seconds);
    const fs::path file = folder.path() / ("killed-" + std::to_string(seconds) + ".m4a");
    ASSERT_NE(writeAndKill(file, seconds).find("written"), std::string::npos);
    const double kept = secondsIn(file);
    EXPECT_GE(kept, seconds - 1.5);
    EXPECT_LE(kept, seconds + 0.2);
    std::string probe;
    testing::runCommand("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                            testing::shellQuote(file.string()) + " 2>&1",
                        &probe);
    EXPECT_EQ(probe.find("moov atom not found"), std::string::npos) << probe;
  }
}

TEST(FragmentedAudioFile, AClosedFileReadsItsWholeLength) {
  testing::TempFolder folder;
  const fs::path file = folder.path() / "closed.m4a";
  auto writer = AudioFileWriter::open(file, fragmentedTrack());
  ASSERT_TRUE(writer);
  for (int i = 0; i < 45; ++i)
    ASSERT_TRUE(writer->write(tenthOfTone(size_t(i) * 1600)));
  ASSERT_TRUE(writer->close());
  EXPECT_NEAR(secondsIn(file), 4.5, 0.1);
}

// A full file system: the write that does not fit fails with the system's reason, and what was
// written before it reads back. A small tmpfs where this machine lets us mount one, else a file
// size limit on the writer's process.
TEST(FragmentedAudioFile, AFullFileSystemFailsTheWriteAndKeepsWhatWasWritten) {
  testing::TempFolder folder;
  const fs::path small = folder.path() / "small";
  fs::create_directories(small);
  const bool mounted = ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=48k,mode=0700") == 0;
  const fs::path file = small / "full.m4a";
  const std::string line =
      writeAndKill(file, 60, mounted ? std::nullopt : std::optional<long>(48 * 1024));
  ASSERT_NE(line.find("failed after "), std::string::npos) << line;
  EXPECT_TRUE(line.find("No space left") != std::string::npos ||
              line.find("too large") != std::string::npos)
      << line;
  const double failedAt = std::atof(line.c_str() + std::string("failed after ").size());
  EXPECT_GT(failedAt, 5); // 48 KiB hold about 11 s at 32 kbit/s
  const double kept = secondsIn(file);
  EXPECT_GE(kept, failedAt - 1.5);
  EXPECT_LE(kept, failedAt + 0.2);
  if (mounted)
    ::umount(small.c_str());
}

} // namespace
} // namespace orv
