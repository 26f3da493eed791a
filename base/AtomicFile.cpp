/*
 * Replaces files so that a reader of the path finds the old bytes or the new ones, not a
 * half-written mix, and moves damaged files out of the way. New bytes go to a hidden sibling
 * first, because a rename replaces its target in one step only within one file system. Once the
 * sibling exists, a failed step up to the rename removes it and hands its errno to the caller.
 */
#include "base/AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {
namespace fs = std::filesystem;

bool ensureOwnerOnlyFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec && !fs::is_directory(folder))
    return false;
  return ::chmod(folder.c_str(), 0700) == 0;
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes, std::error_code* error) {
  auto fail = [&](int err) {
    if (error)
      *error = std::error_code(err, std::generic_category());
    return false;
  };
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  if (!fs::is_directory(folder) && !ensureOwnerOnlyFolder(folder))
    return fail(errno ? errno : EACCES);
  std::string tmpl = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0)
    return fail(errno);
  ::fchmod(fd, 0600);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      // Kept before the cleanup, since close and unlink may overwrite errno.
      int err = errno;
      ::close(fd);
      ::unlink(tmpl.c_str());
      return fail(err);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    return fail(err);
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    return fail(err);
  }
  // The new name is an entry of the folder, so the folder is synced too. The file is already in
  // place by now, so a failure here does not change the result.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::optional<fs::path> moveAside(const fs::path& path) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  fs::path target = path;
  target += ".corrupt-" + std::to_string(stamp);
  std::error_code probe;
  // A second move of "a.json" within second 1700000000 becomes "a.json.corrupt-1700000000-1".
  // symlink_status also counts a dangling link as taken, which the rename would otherwise replace.
  for (int i = 1; fs::exists(fs::symlink_status(target, probe)); ++i) {
    target = path;
    target += ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(i);
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec)
    return std::nullopt;
  return target;
}

} // namespace orv
