#include "base/testing/TestTempRoot.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

namespace orv::testing {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view rootPrefix = "orv-test-";
constexpr const char* keptMarker = ".kept";
// A test program runs for minutes at most (the test command's time-out is 10 minutes); a folder
// left alone for an hour whose program is gone was abandoned.
constexpr long abandonedAfterSeconds = 3600;

bool keepAsked() {
  const char* value = std::getenv("ORV_KEEP_TEST_TMP");
  return value && *value && std::string_view(value) != "0";
}

// The process id in "orv-test-<pid>-XXXXXX", or 0 for any other name.
pid_t ownerOf(const std::string& name) {
  if (name.rfind(rootPrefix, 0) != 0)
    return 0;
  const char* first = name.data() + rootPrefix.size();
  const char* last = name.data() + name.size();
  long pid = 0;
  auto [end, ec] = std::from_chars(first, last, pid);
  if (ec != std::errc() || end == first || end == last || *end != '-' || pid <= 0)
    return 0;
  return static_cast<pid_t>(pid);
}

void makeReachable(const fs::path& folder) {
  ::chmod(folder.c_str(), 0700);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec))
      makeReachable(it->path());
  }
}

} // namespace

TestTempRoot::TestTempRoot() : owner_(::getpid()), keep_(keepAsked()) {
  std::error_code ec;
  const fs::path parent = fs::temp_directory_path(ec);
  if (ec)
    return; // no usable temporary folder: the tests report that themselves
  sweepAbandoned(parent);
  std::string pattern =
      (parent / (std::string(rootPrefix) + std::to_string(owner_) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    std::fprintf(stderr, "[TestTempRoot] cannot make a temporary folder in %s: %s\n",
                 parent.c_str(), std::strerror(errno));
    return;
  }
  folder_ = pattern;
  if (const char* previous = std::getenv("TMPDIR"))
    previousTmpdir_ = previous;
  ::setenv("TMPDIR", folder_.c_str(), 1);
  if (keep_)
    std::ofstream(folder_ / keptMarker) << owner_ << '\n';
}

TestTempRoot::~TestTempRoot() {
  // A forked child ends with its own exit; the folder belongs to the process that made it.
  if (folder_.empty() || ::getpid() != owner_)
    return;
  if (previousTmpdir_)
    ::setenv("TMPDIR", previousTmpdir_->c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  if (keep_) {
    std::fprintf(stderr, "[TestTempRoot] kept %s\n", folder_.c_str());
    return;
  }
  removeTree(folder_);
}

void TestTempRoot::removeTree(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(folder, ec))) {
    fs::remove(folder, ec);
    return;
  }
  makeReachable(folder);
  fs::remove_all(folder, ec);
  if (ec) // a child still writing into it on its way out: one more pass
    fs::remove_all(folder, ec);
}

void TestTempRoot::sweepAbandoned(const fs::path& parent) const {
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t pid = ownerOf(it->path().filename().string());
    if (pid == 0 || pid == owner_)
      continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || ::time(nullptr) - info.st_mtime < abandonedAfterSeconds)
      continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH)
      continue; // its program still runs (or is not ours to ask about)
    std::error_code kept;
    if (fs::exists(it->path() / keptMarker, kept))
      continue;
    removeTree(it->path());
  }
}

// The test program's one instance: constructed before main, destroyed after it returns.
const TestTempRoot processTestTempRoot;

} // namespace orv::testing
