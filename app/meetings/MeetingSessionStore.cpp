/*
 * Replaces a session's snapshot on disk in one step, so a reader finds either the old file or the
 * complete new one. A save takes the process-wide lock, checks the ID, then goes from the root to
 * the session folder through open descriptors, so later steps act on the folders that were opened.
 * The encoded text goes to a temporary file beside the target, and a rename puts it in place.
 * Failures leave as exceptions.
 */
#include "app/meetings/MeetingSessionStore.h"

#include "app/meetings/MeetingSessionStoreError.h"
#include "base/Crypto.h"
#include "base/Paths.h"
#include "base/UniqueFd.h"
#include "common/MeetingJSONEncoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace orv {

namespace {

constexpr const char* snapshotName = "snapshot.json";
constexpr size_t longestSessionID = 200;

// Every save of the process, whatever the store or the session, runs under this lock.
std::mutex& saveLock() {
  static std::mutex lock;
  return lock;
}

// The default argument reads errno at the call, before building the exception can change it.
[[noreturn]] void throwErrno(const char* what, int error = errno) {
  throw std::system_error(error, std::generic_category(), what);
}

[[noreturn]] void refuse(MeetingSessionStoreError::Kind kind) {
  throw MeetingSessionStoreError{kind};
}

bool allowedCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

// Opens a folder without following a link; a link found there (ELOOP) is a refusal.
UniqueFd openFolder(int at, const char* name) {
  UniqueFd fd(::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) {
    if (errno == ELOOP)
      refuse(MeetingSessionStoreError::Kind::fileReadNoPermission);
    throwErrno("open folder");
  }
  return fd;
}

// A missing entry passes, since the save is about to create it. AT_SYMLINK_NOFOLLOW examines a
// link itself and not its target.
void refuseLinkAt(int at, const char* name) {
  struct stat status {};
  if (::fstatat(at, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT)
      return;
    throwErrno("lstat");
  }
  if (S_ISLNK(status.st_mode))
    refuse(MeetingSessionStoreError::Kind::fileReadNoPermission);
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR)
        continue;
      throwErrno("write");
    }
    // A write may take fewer bytes than asked: if 4 of 10 go out, the next pass writes the
    // remaining 6.
    bytes.remove_prefix(size_t(n));
  }
}

} // namespace

MeetingSessionStore::MeetingSessionStore(fs::path root, Rename rename)
    : root_(std::move(root)), rename_(std::move(rename)) {
  if (!rename_)
    rename_ = [](int folder, const char* from, const char* to) {
      return ::renameat(folder, from, folder, to);
    };
}

fs::path MeetingSessionStore::defaultRoot() {
  return Paths::storeFolder() / "MeetingSessions";
}

bool MeetingSessionStore::isValidSessionID(const std::string& id) {
  if (id.empty() || id == "." || id == ".." || id.size() > longestSessionID)
    return false;
  // Every allowed character is ASCII, so any byte of a longer UTF-8 sequence fails too.
  for (char c : id)
    if (!allowedCharacter(c))
      return false;
  return true;
}

fs::path MeetingSessionStore::sessionDirectory(const std::string& sessionID) const {
  if (!isValidSessionID(sessionID))
    refuse(MeetingSessionStoreError::Kind::fileWriteInvalidFileName);
  return root_ / sessionID / "";
}

void MeetingSessionStore::refuseSymbolicLink(const fs::path& path) {
  refuseLinkAt(AT_FDCWD, path.c_str());
}

void MeetingSessionStore::ensurePrivateDirectory(const fs::path& folder) {
  refuseSymbolicLink(folder);
  fs::path partial;
  for (const auto& piece : folder) {
    partial /= piece;
    if (piece.empty() || piece == "/")
      continue;
    // An existing folder is fine. Parents created here also get 0700, but those already present
    // keep their mode; the chmod below touches only the last folder.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
      throwErrno("mkdir");
  }
  if (::chmod(folder.c_str(), 0700) != 0)
    throwErrno("chmod");
}

void MeetingSessionStore::save(const MeetingSessionSnapshot& snapshot) const {
  std::lock_guard lock(saveLock());
  sessionDirectory(snapshot.sessionID); // refuses a bad ID before anything is made
  ensurePrivateDirectory(root_);
  UniqueFd rootFd = openFolder(AT_FDCWD, root_.c_str());
  if (::fchmod(rootFd.get(), 0700) != 0)
    throwErrno("chmod");

  const char* id = snapshot.sessionID.c_str();
  refuseLinkAt(rootFd.get(), id);
  if (::mkdirat(rootFd.get(), id, 0700) != 0 && errno != EEXIST)
    throwErrno("mkdir");
  UniqueFd folder = openFolder(rootFd.get(), id);
  // mkdirat sets the mode only of a folder it creates, so an existing one is set here.
  if (::fchmod(folder.get(), 0700) != 0)
    throwErrno("chmod");
  refuseLinkAt(folder.get(), snapshotName);

  const std::string temporary = ".snapshot-" + Crypto::randomUUID() + ".tmp";
  // Encoding comes before the temporary file is created, so a failure here leaves nothing to
  // remove.
  Encoded encoded = meetingJSONEncoder().encode(snapshot);
  if (!encoded)
    throw *encoded.error;

  UniqueFd file(::openat(folder.get(), temporary.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file)
    throwErrno("create temporary file");
  // Set up only once the file exists, so a failed exclusive create removes nothing. Declared after
  // the folder descriptor and the name, it is destroyed before them, while the folder is still
  // open.
  struct Cleanup {
    UniqueFd& file;
    int folder;
    const std::string& name;
    ~Cleanup() {
      file.reset();
      ::unlinkat(folder, name.c_str(), 0); // finds nothing after the rename
    }
  } cleanup{file, folder.get(), temporary};

  writeAll(file.get(), *encoded.text);
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (::fsync(file.get()) != 0)
    throwErrno("fsync");
  if (rename_(folder.get(), temporary.c_str(), snapshotName) != 0)
    throwErrno("rename");
  // The rename is a change to the folder, so it needs its own fsync to survive a crash.
  if (::fsync(folder.get()) != 0)
    throwErrno("fsync folder");
}

} // namespace orv
