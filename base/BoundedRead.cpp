#include "base/BoundedRead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace orv {

std::optional<std::string> BoundedRead::readAtMost(int fd, std::size_t limit) {
  std::string bytes;
  char buffer[16384];
  while (bytes.size() < limit) {
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return std::nullopt;
    if (n == 0)
      break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

} // namespace orv
