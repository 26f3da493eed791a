#include "app/meetings/detection/MeetingTraceLog.h"

#include "base/Paths.h"
#include "base/SerialQueue.h"
#include "base/TraceFile.h"
#include "base/Utf8.h"

#include <unicode/uchar.h>

namespace orv {

namespace fs = std::filesystem;

MeetingTraceLog::MeetingTraceLog(Location location, std::shared_ptr<Executor> queue,
                                 const Clock& clock)
    : location_(std::move(location)), queue_(std::move(queue)), clock_(clock) {}

MeetingTraceLog& MeetingTraceLog::shared() {
  // Never destroyed: lines queued during exit still find their queue.
  static MeetingTraceLog* log =
      new MeetingTraceLog(&MeetingTraceLog::meetingTraceFileURL,
                          std::make_shared<SerialQueue>("meeting-trace"), Clock::system());
  return *log;
}

std::optional<fs::path> MeetingTraceLog::meetingTraceFileURL() {
  fs::path folder = Paths::logsFolder(); // made again when it was removed
  if (folder.empty())
    return std::nullopt;
  return folder / "meeting-trace.log";
}

void MeetingTraceLog::append(std::string_view text) {
  std::string line = TraceFile::stamp(clock_.wallNow()) + " " + std::string(text) + "\n";
  queue_->post([location = location_, line = std::move(line)] {
    if (auto path = location())
      TraceFile::append(*path, line);
  });
}

std::string MeetingTraceLog::messageText(std::string_view title) {
  std::string kind;
  bool inRun = false;
  // A broken byte reads as U+FFFD, which separates runs like any other sign.
  Utf8::forEach(title, [&](char32_t codePoint) {
    auto c = UChar32(codePoint);
    if (!u_isalnum(c)) {
      inRun = false;
      return;
    }
    if (!inRun && !kind.empty())
      kind += '-';
    inRun = true;
    Utf8::append(kind, char32_t(u_tolower(c)));
  });
  return "message kind=" + kind;
}

void appendMeetingTrace(std::string_view text) {
  MeetingTraceLog::shared().append(text);
}

} // namespace orv
