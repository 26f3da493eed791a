#pragma once

#include "common/MeetingSessionSnapshot.h"

#include <filesystem>
#include <functional>
#include <string>

namespace orv {

// Keeps the latest snapshot of each live meeting session on disk as root/<sessionID>/
// "snapshot.json". Every save replaces the file whole (exclusive temporary file, fsync, rename,
// fsync of the folder), so a reader never sees half a file. Folders are 0700, the file 0600,
// and a symbolic link at the root, the session folder or the file refuses the save.
//
// Errors: MeetingSessionStoreError for a bad session ID or a symbolic link, std::system_error
// (errno) for a failed file call, EncodeError when the snapshot cannot be encoded. After a
// failed save the previous snapshot is unchanged and no temporary file is left.
class MeetingSessionStore {
public:
  // Renames in a folder; ::renameat unless a test plays a failing disk.
  using Rename = std::function<int(int folder, const char* from, const char* to)>;

  explicit MeetingSessionStore(std::filesystem::path root, Rename rename = {});

  // $XDG_DATA_HOME/OrvindleMac/MeetingSessions
  static std::filesystem::path defaultRoot();

  // Synchronous; every save of the process runs under one lock.
  void save(const MeetingSessionSnapshot& snapshot) const;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path sessionDirectory(const std::string& sessionID) const;
  static bool isValidSessionID(const std::string& sessionID);
  static void refuseSymbolicLink(const std::filesystem::path& path);
  static void ensurePrivateDirectory(const std::filesystem::path& folder);

private:
  std::filesystem::path root_;
  Rename rename_;
};

} // namespace orv
