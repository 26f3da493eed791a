/*
 * Appends diagnostic lines to a file through an executor, so callers do not wait for the disk. A
 * line travels from appendTraceLine to the shared log, onto its queue, and there to TraceFile.
 */
#include "app/dictation/transcription/TraceLog.h"

#include "base/Paths.h"
#include "base/SerialQueue.h"
#include "base/TraceFile.h"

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
  // The error_code overload keeps a failed folder check from throwing; any such failure simply
  // means there is no location.
  fs::path folder = Paths::logsFolder();
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec))
    return std::nullopt;
  return folder / "cmdfn-trace.log";
}

void TraceLog::append(std::string line) {
  // The task copies the location function instead of capturing the object, and calls it for each
  // line, so a Logs folder that appears later is picked up by the next write.
  queue_->post([location = location_, line = std::move(line)] {
    if (auto path = location())
      writeTraceText(*path, line);
  });
}

void TraceLog::writeTraceText(const fs::path& path, const std::string& text) {
  TraceFile::append(path, text);
}

std::string TraceLog::timestamp() const {
  return TraceFile::stamp(clock_.wallNow());
}

void appendTraceLine(std::string line) {
  TraceLog::shared().append(std::move(line));
}

} // namespace orv
