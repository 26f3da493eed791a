/*
 * Writes trace text with plain POSIX calls, opening and closing the file on each append so that no
 * descriptor is kept.
 */
#include "base/TraceFile.h"

#include "base/Utf8.h"

#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace orv {

bool TraceFile::append(const std::filesystem::path& path, const std::string& text) {
  if (!Utf8::isValid(text))
    return false;
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return false;
  size_t done = 0;
  while (done < text.size()) {
    // A write may take fewer bytes than asked, so the loop goes on from `done`.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0)
      break;
    done += size_t(n);
  }
  ::close(fd);
  // Also false when only part of the text got out.
  return done == text.size();
}

std::string TraceFile::stamp(WallTime time) {
  std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  ::gmtime_r(&t, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buffer;
}

} // namespace orv
