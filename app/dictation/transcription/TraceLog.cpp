#include "app/dictation/transcription/TraceLog.h"

#include "base/Paths.h"
#include "base/SerialQueue.h"

#include <ctime>
#include <fcntl.h>
#include <unicode/utf8.h>
#include <unistd.h>

namespace orv {
namespace fs = std::filesystem;

TraceLog::TraceLog(Location location, std::shared_ptr<Executor> queue, Clock& clock)
    : location_(std::move(location)), queue_(std::move(queue)), clock_(clock) {}

TraceLog& TraceLog::shared() {
  // Never destroyed: lines queued during exit still find their queue.
  static TraceLog* log = new TraceLog(&TraceLog::traceLogURL,
                                      std::make_shared<SerialQueue>("trace-log"), Clock::system());
  return *log;
}

std::optional<fs::path> TraceLog::traceLogURL() {
  fs::path folder = Paths::logsFolder();
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec))
    return std::nullopt;
  return folder / "cmdfn-trace.log";
}

void TraceLog::append(std::string line) {
  queue_->post([location = location_, line = std::move(line)] {
    if (auto path = location())
      writeTraceText(*path, line);
  });
}

void TraceLog::writeTraceText(const fs::path& path, const std::string& text) {
  // Text that is not valid UTF-8 is dropped rather than written damaged.
  int32_t i = 0, length = int32_t(text.size());
  while (i < length) {
    UChar32 c;
    U8_NEXT(text.data(), i, length, c);
    if (c < 0)
      return;
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0)
      break;
    done += size_t(n);
  }
  ::close(fd);
}

std::string TraceLog::timestamp() const {
  std::time_t t = std::chrono::system_clock::to_time_t(clock_.wallNow());
  std::tm utc{};
  ::gmtime_r(&t, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buffer;
}

void appendTraceLine(std::string line) {
  TraceLog::shared().append(std::move(line));
}

} // namespace orv
