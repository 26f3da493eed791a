/*
 * Reads a whole file only after checking what it is. read resolves or refuses a link, opens the
 * file, checks its kind and size on the open descriptor, then reads with a cap and may estimate
 * the JSON's cost. Each refusal comes back as a Failure, never with bytes. readOrSetAside adds
 * moving a damaged file away, and readWholeFile keeps only the bytes.
 */
#include "base/LocalFile.h"

#include "base/AtomicFile.h"
#include "base/BoundedRead.h"
#include "base/Log.h"
#include "base/StrictJson.h"
#include "base/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace orv {
namespace fs = std::filesystem;
namespace {

LocalFile::Read refusedRead(LocalFile::Failure failure) {
  return {std::nullopt, failure};
}

LocalFile::Failure openFailure(int err) {
  if (err == ENOENT || err == ENOTDIR)
    return LocalFile::Failure::missing;
  // open gives ELOOP for a link met under O_NOFOLLOW, and also for a chain of links that never
  // ends.
  if (err == ELOOP)
    return LocalFile::Failure::linkOutside;
  return LocalFile::Failure::unreadable;
}

// The file a link at `path` leads to when it stays in the link's own folder.
std::optional<fs::path> linkInsideFolder(const fs::path& path, LocalFile::Failure& failure) {
  std::error_code error;
  const fs::path target = fs::canonical(path, error);
  if (error) {
    failure = LocalFile::Failure::notAFile; // dangling, or a loop
    return std::nullopt;
  }
  // A bare file name has an empty parent, which canonical could not resolve, so the current folder
  // stands in.
  const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const fs::path folder = fs::canonical(parent, error);
  // Both sides are canonical, so links within the folder's own path do not matter. A link /a/x to
  // /a/y passes, while one to /a/sub/y is refused, as only the same folder counts.
  if (error || target.parent_path() != folder) {
    failure = LocalFile::Failure::linkOutside;
    return std::nullopt;
  }
  return target;
}

} // namespace

LocalFile::Read LocalFile::read(const fs::path& path, const Limits& limits) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  fs::path opened = path;
  if (!limits.linksMayLeaveFolder) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0)
      return refusedRead(openFailure(errno));
    if (S_ISLNK(link.st_mode)) {
      Failure failure = Failure::unreadable;
      auto target = linkInsideFolder(path, failure);
      if (!target)
        return refusedRead(failure);
      opened = *target;
    }
    // The path was resolved above, so a link found here was put there since; open then fails
    // instead of following it.
    flags |= O_NOFOLLOW;
  }
  UniqueFd fd(::open(opened.c_str(), flags));
  if (!fd) {
    struct stat any {};
    // open reports ENOENT both for nothing there and for a link to nothing; lstat looks at the
    // link itself and tells them apart.
    if (errno == ENOENT && ::lstat(opened.c_str(), &any) == 0)
      return refusedRead(Failure::notAFile); // a dangling link
    return refusedRead(openFailure(errno));
  }
  struct stat info {};
  // Asking the descriptor rather than the path describes the very file that will be read, even if
  // the path is replaced meanwhile.
  if (::fstat(fd.get(), &info) != 0)
    return refusedRead(Failure::unreadable);
  if (!S_ISREG(info.st_mode))
    return refusedRead(Failure::notAFile);
  if (size_t(info.st_size) > limits.maxBytes)
    return refusedRead(Failure::tooLarge);
  // The one byte beyond the cap tells a file of exactly maxBytes, which is accepted, from one that
  // has grown past it.
  auto bytes = BoundedRead::readAtMost(fd.get(), limits.maxBytes + 1);
  if (!bytes)
    return refusedRead(Failure::unreadable);
  if (bytes->size() > limits.maxBytes)
    return refusedRead(Failure::tooLarge); // it grew while it was read
  // Judged on the text, before anyone builds the tree; a limit of 0 skips it.
  if (limits.maxTreeCost && jsonTreeCost(*bytes) > limits.maxTreeCost)
    return refusedRead(Failure::tooLarge);
  return {std::move(bytes), std::nullopt};
}

LocalFile::Read LocalFile::read(const fs::path& path) {
  return read(path, Limits{});
}

LocalFile::Read LocalFile::readOrSetAside(const fs::path& path, const Limits& limits,
                                          std::string_view area) {
  auto read = LocalFile::read(path, limits);
  // A missing file does not count as damaged, so a first start moves nothing.
  if (read.damaged())
    setAside(path, area, text(*read.failure, limits.maxBytes));
  return read;
}

std::string LocalFile::text(Failure failure, size_t maxBytes) {
  switch (failure) {
  case Failure::missing:
    return "the file is missing";
  case Failure::notAFile:
    return "it is not a regular file";
  case Failure::linkOutside:
    return "it is a link that leads out of its folder";
  case Failure::tooLarge:
    // Rounds up to whole MB: a cap of 1.5 MB is shown as 2.
    return maxBytes ? "it is larger than the " + std::to_string((maxBytes + (1 << 20) - 1) >> 20) +
                          " MB it may hold"
                    : "it is too large";
  case Failure::unreadable:
    break;
  }
  return "it could not be read";
}

std::optional<fs::path> LocalFile::setAside(const fs::path& path, std::string_view area,
                                            std::string_view why) {
  auto aside = moveAside(path);
  if (aside)
    Log::line(std::string(area), path.filename().string() + " could not be used (" +
                                     std::string(why) + "); set aside as " +
                                     aside->filename().string());
  else
    Log::line(std::string(area), path.filename().string() + " could not be used (" +
                                     std::string(why) + ") nor set aside");
  return aside;
}

// Declared in AtomicFile.h; defined here so that the file writes need none of the read's checks.
std::optional<std::string> readWholeFile(const fs::path& path, std::size_t maxBytes) {
  LocalFile::Limits limits;
  limits.maxBytes = maxBytes;
  return LocalFile::read(path, limits).bytes;
}

} // namespace orv
