#pragma once

#include <string>

namespace orv {

// The two refusals of the session store that are not plain POSIX failures (those are thrown as
// std::system_error with their errno).
struct MeetingSessionStoreError {
  enum class Kind {
    fileWriteInvalidFileName, // a session ID that cannot be a folder name
    fileReadNoPermission,     // a symbolic link where a folder or the snapshot should be
  };
  Kind kind = Kind::fileWriteInvalidFileName;

  std::string description() const;
  bool operator==(const MeetingSessionStoreError&) const = default;
};

} // namespace orv
