#pragma once

#include "base/Clock.h"
#include "base/Executor.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The meeting trace log, "meeting-trace.log" in the Logs folder: what meeting detection and
// recording decided and why, one stamped line per event. Nothing reads it back. Lines are
// stamped when submitted and written in submission order on a queue of the log's own; a line
// that cannot be written is lost without the caller hearing of it.
class MeetingTraceLog {
public:
  using Location = std::function<std::optional<std::filesystem::path>()>;

  MeetingTraceLog(Location location, std::shared_ptr<Executor> queue, const Clock& clock);
  // The process-wide log at meetingTraceFileURL(), on its own serial queue.
  static MeetingTraceLog& shared();
  // The file in the Logs folder (created owner-only when missing); none without one.
  static std::optional<std::filesystem::path> meetingTraceFileURL();

  // Stamps "<time> <text>\n" now and queues it; returns at once.
  void append(std::string_view text);
  // "message kind=" and the title lower-cased, its runs of letters and digits joined by "-".
  static std::string messageText(std::string_view title);

private:
  Location location_;
  std::shared_ptr<Executor> queue_;
  const Clock& clock_;
};

// One line in the shared meeting trace log.
void appendMeetingTrace(std::string_view text);

} // namespace orv
