#pragma once

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace orv::testing {

// Reads one line from a child's pipe, waiting at most `timeout`; none when the pipe closes or
// the time runs out first.
inline std::optional<std::string> readPipeLine(int fd, std::chrono::milliseconds timeout) {
  using Steady = std::chrono::steady_clock;
  std::string line;
  auto deadline = Steady::now() + timeout;
  while (Steady::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    if (::poll(&p, 1, int(std::max<long>(1, left))) <= 0)
      continue;
    char c;
    if (::read(fd, &c, 1) != 1)
      return std::nullopt;
    if (c == '\n')
      return line;
    line += c;
  }
  return std::nullopt;
}

} // namespace orv::testing
