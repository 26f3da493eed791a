#include "app/meetings/detection/MeetingTraceLog.h"

#include "base/ManualClock.h"
#include "base/SerialQueue.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string traceFileText(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

WallTime traceWallTime(int hour, int minute, int second) {
  using namespace std::chrono;
  return sys_days(year(2026) / 3 / 7) + hours(hour) + minutes(minute) +
         std::chrono::seconds(second);
}

// A state folder of the test's own, in place of the user's.
class MeetingTraceLogTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orv-meeting-trace.XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    if (const char* old = std::getenv("XDG_STATE_HOME"))
      saved = old;
    ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    clock.setWallNow(traceWallTime(9, 15, 2));
  }
  void TearDown() override {
    if (saved)
      ::setenv("XDG_STATE_HOME", saved->c_str(), 1);
    else
      ::unsetenv("XDG_STATE_HOME");
    fs::remove_all(root);
  }
  fs::path logs() const { return root / "state" / "Orvindle" / "Logs"; }

  fs::path root;
  std::optional<std::string> saved;
  ManualClock clock;
  std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("meeting-trace-test");
  MeetingTraceLog log{&MeetingTraceLog::meetingTraceFileURL, queue, clock};
};

TEST_F(MeetingTraceLogTest, TheFolderAndFileAreMadeAgainWhenMissing) {
  ASSERT_FALSE(fs::exists(logs()));
  log.append("prompt declined");
  queue->sync();
  fs::path file = logs() / "meeting-trace.log";
  EXPECT_EQ(traceFileText(file), "2026-03-07T09:15:02Z prompt declined\n");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  clock.setWallNow(traceWallTime(9, 16, 0));
  log.append("stop reason=user");
  queue->sync();
  EXPECT_EQ(traceFileText(file),
            "2026-03-07T09:15:02Z prompt declined\n2026-03-07T09:16:00Z stop reason=user\n");

  fs::remove(file);
  log.append("detector no-reply");
  queue->sync();
  EXPECT_EQ(traceFileText(file), "2026-03-07T09:16:00Z detector no-reply\n");

  fs::remove_all(logs());
  log.append("detector replying");
  queue->sync();
  EXPECT_EQ(traceFileText(file), "2026-03-07T09:16:00Z detector replying\n");
}

TEST_F(MeetingTraceLogTest, LinesKeepTheirSubmissionOrderAndStampsFromAnyThread) {
  // The writer is held up, so both lines are written after both were submitted.
  std::promise<void> release;
  queue->post([gate = release.get_future().share()] { gate.wait(); });
  std::thread([&] { log.append("prompt platform=zoom app=us.zoom.xos"); }).join();
  clock.setWallNow(traceWallTime(9, 15, 9));
  std::thread([&] { log.append("prompt declined"); }).join();
  release.set_value();
  queue->sync();
  EXPECT_EQ(traceFileText(logs() / "meeting-trace.log"),
            "2026-03-07T09:15:02Z prompt platform=zoom app=us.zoom.xos\n"
            "2026-03-07T09:15:09Z prompt declined\n");
}

TEST_F(MeetingTraceLogTest, ALinkInPlaceOfTheFileIsNotFollowedAndBrokenTextIsDropped) {
  fs::create_directories(logs());
  fs::path target = root / "elsewhere.txt";
  std::ofstream(target) << "kept\n";
  fs::create_symlink(target, logs() / "meeting-trace.log");
  log.append("prompt declined");
  queue->sync();
  EXPECT_EQ(traceFileText(target), "kept\n");

  fs::remove(logs() / "meeting-trace.log");
  log.append("bad \xff text");
  log.append("good text");
  queue->sync();
  EXPECT_EQ(traceFileText(logs() / "meeting-trace.log"), "2026-03-07T09:15:02Z good text\n");
}

TEST(MeetingTraceLog, AMessageTitleBecomesItsKindWords) {
  struct Row {
    const char* title;
    const char* line;
  } rows[] = {
      {"Saved, but your side was not recorded",
       "message kind=saved-but-your-side-was-not-recorded"},
      {"Meet detection is off", "message kind=meet-detection-is-off"},
      {"  Zoom—call 2 ready!  ", "message kind=zoom-call-2-ready"},
      {"Réunion \xff terminée", "message kind=réunion-terminée"},
      {"", "message kind="},
  };
  for (const auto& row : rows)
    EXPECT_EQ(MeetingTraceLog::messageText(row.title), row.line) << row.title;
}

} // namespace
} // namespace orv
