/*
 * Checks how UnfinishedMarkFile writes, reads, lists and removes the small JSON mark in a folder,
 * and what it does with marks it can't accept. The tests use real files under a temporary root,
 * since links, FIFOs and folders in the mark's place are part of what is checked. A log sink set
 * in SetUp gathers the "[Unfinished] " lines in `said`, so a test can assert how often something
 * was reported as well as the result. The damaged marks run as a table: each case makes its mark
 * in a fresh folder, reads it, then lists the root to see that nothing is reported twice.
 */
#include "app/notes/UnfinishedMarkFile.h"
#include "base/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

class UnfinishedMarkFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps two test processes running at the same time out of each other's
    // folders.
    root = fs::temp_directory_path() / ("orv-marks-" + std::to_string(getpid()));
    // Tests in one process share this path and a killed run may leave it behind, so it is emptied
    // before use.
    fs::remove_all(root);
    fs::create_directories(root);
    Log::setSink([this](const std::string& line) {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (line.rfind("[Unfinished] ", 0) == 0)
        said.push_back(line);
    });
  }
  void TearDown() override {
    // The sink captures `this`, so it is replaced before the fixture goes away; a later log line
    // would otherwise write into a destroyed `said`.
    Log::setSink({});
    fs::remove_all(root);
  }
  fs::path folder(const std::string& name) {
    fs::path f = root / name;
    fs::create_directories(f);
    return f;
  }
  static void writeText(const fs::path& file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // caller reads it.
    std::ofstream(file, std::ios::binary) << text;
  }
  // The names beside the mark that start with "unfinished.json.corrupt-".
  static int setAsideIn(const fs::path& f) {
    int n = 0;
    for (auto& e : fs::directory_iterator(f))
      n += e.path().filename().string().rfind("unfinished.json.corrupt-", 0) == 0;
    return n;
  }

  fs::path root;
  std::vector<std::string> said;
};

// `kind` is not set here, yet must read back as "meeting".
TEST_F(UnfinishedMarkFileTest, AMarkReadsBackAsWrittenAndGoesWhenRemoved) {
  fs::path f = folder("2026-12-19_08-00-00");
  UnfinishedMark mark;
  mark.micURL = "mic.m4a";
  mark.systemURL = "system.m4a";
  mark.startedAt = 1797667200;
  mark.duration = 42.5;
  mark.micWasSilent = true;
  mark.userId = 7;
  ASSERT_TRUE(UnfinishedMarkFile::write(f, mark));
  auto back = UnfinishedMarkFile::read(f);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->kind, "meeting");
  EXPECT_EQ(back->micURL, "mic.m4a");
  EXPECT_EQ(back->startedAt, 1797667200);
  EXPECT_EQ(back->duration, 42.5);
  EXPECT_EQ(back->micWasSilent, true);
  EXPECT_EQ(back->userId, 7);
  EXPECT_LT(fs::file_size(f / UnfinishedMark::fileName), 400u);
  UnfinishedMarkFile::remove(f);
  // A folder without a mark gives an empty result and no log line: absence is normal, not damage.
  EXPECT_FALSE(UnfinishedMarkFile::read(f));
  EXPECT_TRUE(said.empty());
}

// A mark of an earlier build (whole paths, no kind, no start time, no account) still reads;
// a field that is null counts as absent.
TEST_F(UnfinishedMarkFileTest, MarksOfEarlierBuildsAndNullFieldsRead) {
  fs::path f = folder("old");
  writeText(f / "unfinished.json",
            R"({"micURL":"/home/ann/.local/share/Orvindle/Meetings/old/mic.m4a",)"
            R"("systemURL":null,"duration":12,"micWasSilent":false,"micEchoCancelled":true})");
  auto mark = UnfinishedMarkFile::read(f);
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->kind, "meeting");
  EXPECT_FALSE(mark->systemURL);
  // The stored path names another folder, but only its last part is used, so the result lies in
  // `f`.
  EXPECT_EQ(UnfinishedMarkFile::fileIn(f, mark->micURL, "mic.m4a"), f / "mic.m4a");
  EXPECT_EQ(UnfinishedMarkFile::fileIn(f, mark->systemURL, "system.m4a"), f / "system.m4a");
  // Only a name in the folder counts: never a way out of it.
  EXPECT_EQ(UnfinishedMarkFile::fileIn(f, std::string("../../etc/passwd"), "mic.m4a"),
            f / "passwd");
  // The last part of ".." is ".." itself, which would lead to the parent folder, so the default
  // name is used.
  EXPECT_EQ(UnfinishedMarkFile::fileIn(f, std::string(".."), "mic.m4a"), f / "mic.m4a");
}

// Every damaged mark is set aside beside itself (kept, never deleted) and said once; none of
// them throws, blocks or reads more than the cap; the folder's other files stay.
TEST_F(UnfinishedMarkFileTest, DamagedMarksAreSetAsideSaidOnceAndNeverStopTheStart) {
  struct DamagedCase {
    // Takes the full path of the mark rather than its text, so that a case can put a link, a FIFO
    // or a folder there.
    std::string name;
    std::function<void(const fs::path& mark)> make;
  };
  const fs::path outside = root / "outside.json";
  // This text would be acceptable as a mark, so the case that links to it passes only when the
  // link itself is refused.
  writeText(outside, R"({"micURL":"mic.m4a"})");
  const std::vector<DamagedCase> cases = {
      {"a number for a name", [](auto& m) { writeText(m, R"({"micURL": 5})"); }},
      {"text for a length", [](auto& m) { writeText(m, R"({"duration": "long"})"); }},
      {"text for a flag", [](auto& m) { writeText(m, R"({"micWasSilent": "yes"})"); }},
      {"an account that is not a number", [](auto& m) { writeText(m, R"({"userId": "7"})"); }},
      {"no kind we know", [](auto& m) { writeText(m, R"({"kind": "dictation"})"); }},
      {"not an object", [](auto& m) { writeText(m, "[1, 2, 3]"); }},
      {"not JSON", [](auto& m) { writeText(m, "{\"micURL\": \"mic.m4a\""); }},
      {"100 MB of unclosed brackets", [](auto& m) { writeText(m, std::string(100'000'000, '[')); }},
      {"a link to /dev/zero", [](auto& m) { fs::create_symlink("/dev/zero", m); }},
      {"a link out of the folder", [&](auto& m) { fs::create_symlink(outside, m); }},
      {"a FIFO", [](auto& m) { ASSERT_EQ(mkfifo(m.c_str(), 0600), 0); }},
      {"a folder", [](auto& m) { fs::create_directory(m); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    said.clear();
    fs::path f = folder("case");
    writeText(f / "mic.m4a", "audio");
    c.make(f / UnfinishedMark::fileName);
    // A steady clock is not moved by changes to the system time, so the limit measures the read
    // alone.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(UnfinishedMarkFile::read(f));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(said.size(), 1u);
    EXPECT_EQ(setAsideIn(f), 1);
    // symlink_status looks at the name itself; a plain exists() would follow a link and report on
    // its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(f / UnfinishedMark::fileName)));
    EXPECT_TRUE(fs::exists(f / "mic.m4a"));
    // Said once: the next start finds nothing to say.
    said.clear();
    // The folder still holds the audio and the set-aside mark, and neither may count as a mark.
    EXPECT_TRUE(UnfinishedMarkFile::list(root).empty());
    EXPECT_TRUE(said.empty());
    // The next case uses the same folder name and expects exactly one set-aside file in it.
    fs::remove_all(f);
  }
  EXPECT_TRUE(fs::exists(outside)); // what a link pointed at is left alone
  EXPECT_TRUE(fs::exists("/dev/zero"));
}

TEST_F(UnfinishedMarkFileTest, ListsMarkedFoldersOldestFirstAndNoLinkedFolder) {
  UnfinishedMark mark;
  mark.micURL = "mic.m4a";
  // Written newest first, so the order of creation can't pass for the sorted order expected below.
  for (const char* name : {"2026-12-19_10-00-00", "2026-12-18_09-00-00"})
    ASSERT_TRUE(UnfinishedMarkFile::write(folder(name), mark));
  folder("2026-12-19_11-00-00"); // saved: no mark
  // Lies outside `root`, so that the link made below is the only way to reach this marked folder
  // from there.
  const fs::path elsewhere =
      fs::temp_directory_path() / ("orv-marks-away-" + std::to_string(getpid()));
  fs::create_directories(elsewhere);
  ASSERT_TRUE(UnfinishedMarkFile::write(elsewhere, mark));
  fs::create_directory_symlink(elsewhere, root / "2026-12-20_00-00-00");
  auto found = UnfinishedMarkFile::list(root);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].folder.filename(), "2026-12-18_09-00-00");
  EXPECT_EQ(found[1].folder.filename(), "2026-12-19_10-00-00");
  // TearDown removes `root` only, so this folder is deleted here.
  fs::remove_all(elsewhere);
}

} // namespace
} // namespace orv
