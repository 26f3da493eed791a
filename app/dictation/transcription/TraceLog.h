#pragma once

#include "base/Clock.h"
#include "base/Executor.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// The dictation trace log, "cmdfn-trace.log" in the Logs folder: one line per event, appended
// in order on a serial queue of its own. It never fails outwardly: a line that cannot be
// written is dropped. The file is created owner-only (0600).
class TraceLog {
public:
  using Location = std::function<std::optional<std::filesystem::path>()>;

  // `queue` runs the writes one at a time, in order.
  TraceLog(Location location, std::shared_ptr<Executor> queue, Clock& clock);
  // The process-wide log, at traceLogURL(), on its own serial queue.
  static TraceLog& shared();
  // The log's location; nothing when the Logs folder cannot be had.
  static std::optional<std::filesystem::path> traceLogURL();

  // Queues one complete line (with its line feed) and returns at once.
  void append(std::string line);
  // The current time as the log writes it: "2026-03-07T09:15:02Z".
  std::string timestamp() const;
  Clock& clock() const { return clock_; }

  // Appends `text` to the file at `path`, creating it owner-only when missing.
  static void writeTraceText(const std::filesystem::path& path, const std::string& text);

private:
  Location location_;
  std::shared_ptr<Executor> queue_;
  Clock& clock_;
};

// Queues a line for the shared log.
void appendTraceLine(std::string line);

} // namespace orv
