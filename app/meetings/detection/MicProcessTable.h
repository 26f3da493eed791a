#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// What the microphone monitor asks of the system's processes: the names the application alias
// table may know a process by, and its parent. Read from /proc by system(); scripted in tests.
class MicProcessTable {
public:
  virtual ~MicProcessTable() = default;
  // The process's Flatpak application id, its executable's file name and its command name,
  // in that order, those that can be read.
  virtual std::vector<std::string> names(std::int32_t pid) const = 0;
  // The parent process; none for the first process, an unknown one or one that is gone.
  virtual std::optional<std::int32_t> parent(std::int32_t pid) const = 0;

  static const MicProcessTable& system();
};

} // namespace orv
