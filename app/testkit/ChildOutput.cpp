/*
 * Gathers a child's output from a pipe into one growing string and searches it. Waiting alternates
 * a search with one timed read, while the counting methods see only what was already read, so a
 * test waits first and counts after.
 */
#include "app/testkit/ChildOutput.h"

#include <cctype>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace orv::testing {

bool ChildOutput::readUntil(const std::string& text, std::chrono::milliseconds limit, size_t from) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (true) {
    if (output.size() >= from && output.find(text, from) != std::string::npos)
      return true;
    if (!readSome(end))
      return false;
  }
}

size_t ChildOutput::count(const std::string& text, size_t from) const {
  size_t n = 0;
  // Moves on by one character, not by the match: "aa" counts twice in "aaa".
  for (size_t at = output.find(text, from); at != std::string::npos; at = output.find(text, at + 1))
    ++n;
  return n;
}

size_t ChildOutput::logged(const std::string& line, size_t from) const {
  static const std::string counted = " (\u00d7";
  size_t n = 0;
  for (size_t at = output.find(line, from); at != std::string::npos;
       at = output.find(line, at + 1)) {
    const size_t after = at + line.size();
    size_t copies = 1;
    if (output.compare(after, counted.size(), counted) == 0) {
      const size_t digits = after + counted.size();
      size_t end = digits;
      while (end < output.size() && std::isdigit(static_cast<unsigned char>(output[end])))
        ++end;
      // "saved (×3)" adds 3; without digits or the closing bracket the line counts once.
      if (end > digits && end < output.size() && output[end] == ')')
        copies = std::stoul(output.substr(digits, end - digits));
    }
    n += copies;
  }
  return n;
}

bool ChildOutput::readSome(std::chrono::steady_clock::time_point end) {
  if (out_ < 0)
    return false;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  // Less than a whole millisecond left rounds down to 0 and counts as expired.
  if (left.count() <= 0)
    return false;
  pollfd p{out_, POLLIN, 0};
  if (::poll(&p, 1, int(left.count())) <= 0)
    return false;
  char buffer[4096];
  const ssize_t n = ::read(out_, buffer, sizeof buffer);
  // End of output or a read error: the pipe is closed, so later reads fail at once.
  if (n <= 0) {
    closePipe();
    return false;
  }
  output.append(buffer, size_t(n));
  return true;
}

void ChildOutput::closePipe() {
  if (out_ >= 0)
    ::close(out_);
  out_ = -1;
}

} // namespace orv::testing
