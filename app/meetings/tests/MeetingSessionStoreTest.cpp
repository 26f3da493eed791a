/*
 * Runs the session store against real files: each test gets its own temporary folder, saves
 * snapshots through one or more stores and then inspects names, modes, links and contents on disk.
 * A helper turns the store's own refusals into a comparable value, so a test can check both the
 * reason and what the refused save left behind. Taken together, the tests expect a save to replace
 * the old snapshot whole or leave it as it was, with no temporary file remaining.
 */
#include "app/meetings/MeetingSessionStore.h"
#include "app/meetings/MeetingSessionStoreError.h"

#include "base/AtomicFile.h"
#include "common/MeetingJSONDecoder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <thread>

using namespace orv;
namespace fs = std::filesystem;

namespace {

class SessionStore : public ::testing::Test {
protected:
  // mkdtemp overwrites the X's in place, so the path has to sit in a mutable string. `root` lies
  // two levels below the new folder and is not created here, which makes the first save create the
  // missing parent as well.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orv-sessions.XXXXXX").string();
    base = ::mkdtemp(pattern.data());
    root = base / "nested" / "MeetingSessions";
  }
  void TearDown() override { fs::remove_all(base); }

  static MeetingSessionSnapshot snapshot(std::string id, std::string title = "Weekly") {
    MeetingSessionSnapshot s;
    s.sessionID = std::move(id);
    s.title = std::move(title);
    return s;
  }
  // lstat describes a link itself rather than its target, and the mask drops the file type bits,
  // so the result compares directly with values such as 0600.
  static mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
  }
  static std::vector<std::string> leftovers(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().rfind(".snapshot-", 0) == 0)
        out.push_back(e.path().filename());
    return out;
  }
  // Only the store's own error type becomes a value; any other exception passes through and fails
  // the running test. An empty result means `f` returned normally.
  template <class F> static std::optional<MeetingSessionStoreError::Kind> refusal(F f) {
    try {
      f();
    } catch (const MeetingSessionStoreError& e) {
      return e.kind;
    }
    return std::nullopt;
  }

  fs::path base, root;
};

TEST_F(SessionStore, SessionIDs) {
  struct Case {
    std::string id;
    bool accepted;
  };
  // The limit lies between 200 and 201 characters. Dots are fine inside a name, so "..." passes,
  // while "." and ".." are refused because they would resolve to the root itself or its parent.
  const Case cases[] = {
      {std::string(200, 'a'), true},
      {std::string(201, 'a'), false},
      {"...", true},
      {"Ab-9_x.y", true},
      {"", false},
      {".", false},
      {"..", false},
      {"a b", false},
      {"a:b", false},
      {"a/b", false},
      {"é", false},
  };
  MeetingSessionStore store(root);
  for (const auto& c : cases) {
    auto kind = refusal([&] { store.save(snapshot(c.id)); });
    if (c.accepted) {
      EXPECT_FALSE(kind) << c.id;
      EXPECT_TRUE(fs::is_regular_file(root / c.id / "snapshot.json")) << c.id;
    } else {
      EXPECT_EQ(kind, MeetingSessionStoreError::Kind::fileWriteInvalidFileName) << c.id;
    }
  }
  MeetingSessionStore fresh(base / "untouched");
  EXPECT_TRUE(refusal([&] { fresh.save(snapshot("a b")); }));
  EXPECT_FALSE(fs::exists(base / "untouched")) << "a refused ID creates nothing";
}

TEST_F(SessionStore, WritesPrivateFilesThatDecode) {
  MeetingSessionStore store(root);
  store.save(snapshot("s1"));
  // Loosening the folder between the saves shows that a save also tightens a folder that already
  // exists, not just one it creates.
  fs::permissions(root / "s1", fs::perms(0755));
  store.save(snapshot("s1", "Second"));
  EXPECT_EQ(modeOf(root), 0700u);
  EXPECT_EQ(modeOf(root / "s1"), 0700u) << "0755 becomes 0700";
  EXPECT_EQ(modeOf(root / "s1" / "snapshot.json"), 0600u);
  auto text = readWholeFile(root / "s1" / "snapshot.json");
  ASSERT_TRUE(text);
  auto decoded = meetingJSONDecoder().decode<MeetingSessionSnapshot>(*text);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->title, "Second");
  EXPECT_TRUE(leftovers(root / "s1").empty());
  // The empty last component adds a trailing separator, and paths compare element by element, so a
  // result without that separator would not be equal.
  EXPECT_EQ(store.sessionDirectory("s1"), root / "s1" / "");
}

TEST_F(SessionStore, SymbolicLinksAreRefusedAndLeftAlone) {
  fs::create_directories(base / "elsewhere");
  auto noPermission = MeetingSessionStoreError::Kind::fileReadNoPermission;

  // The snapshot file is a link.
  MeetingSessionStore store(root);
  store.save(snapshot("s1"));
  // The regular file has to go first, because create_symlink fails when the name is already taken.
  fs::remove(root / "s1" / "snapshot.json");
  { std::ofstream(base / "elsewhere" / "target") << "keep"; }
  fs::create_symlink(base / "elsewhere" / "target", root / "s1" / "snapshot.json");
  EXPECT_EQ(refusal([&] { store.save(snapshot("s1")); }), noPermission);
  EXPECT_TRUE(fs::is_symlink(root / "s1" / "snapshot.json"));
  EXPECT_EQ(readWholeFile(base / "elsewhere" / "target"), "keep");

  // The session folder is a link.
  fs::create_directory_symlink(base / "elsewhere", root / "s2");
  EXPECT_EQ(refusal([&] { store.save(snapshot("s2")); }), noPermission);
  EXPECT_FALSE(fs::exists(base / "elsewhere" / "snapshot.json"));

  // The root is a link.
  fs::create_directory_symlink(base / "elsewhere", base / "linkroot");
  MeetingSessionStore linked(base / "linkroot");
  EXPECT_EQ(refusal([&] { linked.save(snapshot("s3")); }), noPermission);
  EXPECT_FALSE(fs::exists(base / "elsewhere" / "s3"));
}

TEST_F(SessionStore, ConcurrentSavesLeaveOneWholeSnapshot) {
  // Two separate stores share one folder, so a lock held inside a single object could not keep
  // these saves apart.
  MeetingSessionStore first(root), second(root);
  // Different letters and lengths make a mixture visible: 20000 a's written over 30000 b's would
  // leave a tail of b's.
  std::string longTitleA(20000, 'a'), longTitleB(30000, 'b');
  std::atomic<int> failures{0};
  auto run = [&](const MeetingSessionStore& store, const std::string& title) {
    for (int i = 0; i < 200; ++i) {
      // An exception that escapes a thread's function terminates the process, so failures are
      // counted here and checked after the joins.
      try {
        store.save(snapshot("race", title));
      } catch (...) {
        ++failures;
      }
    }
  };
  std::thread a(run, std::cref(first), std::cref(longTitleA));
  std::thread b(run, std::cref(second), std::cref(longTitleB));
  a.join();
  b.join();
  EXPECT_EQ(failures, 0);
  auto decoded = meetingJSONDecoder().decode<MeetingSessionSnapshot>(
      *readWholeFile(root / "race" / "snapshot.json"));
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(decoded->title == longTitleA || decoded->title == longTitleB);
  EXPECT_TRUE(leftovers(root / "race").empty());
}

TEST_F(SessionStore, AFailedRenameKeepsTheOldFile) {
  MeetingSessionStore store(root);
  store.save(snapshot("s1", "Old"));
  auto before = readWholeFile(root / "s1" / "snapshot.json");
  // The injected function takes the place of the rename and fails as a system call does, with
  // errno set and -1 returned. That errno must reach the caller as the code of a
  // std::system_error.
  MeetingSessionStore failing(root, [](int, const char*, const char*) {
    errno = EIO;
    return -1;
  });
  try {
    failing.save(snapshot("s1", "New"));
    FAIL() << "the save succeeded";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), EIO);
  }
  EXPECT_EQ(readWholeFile(root / "s1" / "snapshot.json"), before);
  EXPECT_TRUE(leftovers(root / "s1").empty());
}

} // namespace
