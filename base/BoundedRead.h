#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace orv {

// Reading from a file descriptor with a cap on what is held in memory.
class BoundedRead {
public:
  // Up to `limit` bytes, read until the end or the cap (the rest is left unread); nothing on a
  // read error.
  static std::optional<std::string> readAtMost(int fd, std::size_t limit);
};

} // namespace orv
