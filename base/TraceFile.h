#pragma once

#include "base/Clock.h"

#include <filesystem>
#include <string>

namespace orv {

// The diagnostic trace files: plain UTF-8 lines appended to an owner-only file.
struct TraceFile {
  // Appends `text` to `path`, creating the file owner-only (0600) when missing and never through
  // a symbolic link. Text that is not valid UTF-8 is dropped rather than written damaged. False
  // when nothing was written.
  static bool append(const std::filesystem::path& path, const std::string& text);
  // A trace line's time stamp: UTC to the second, "2026-03-07T09:15:02Z".
  static std::string stamp(WallTime time);
};

} // namespace orv
