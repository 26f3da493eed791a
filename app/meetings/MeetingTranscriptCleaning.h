#pragma once

#include "app/meetings/MeetingChunkAnalysis.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <functional>
#include <string>
#include <vector>

namespace orv {

// The on-device model as the meeting clean-up asks it. Both calls fail, promptly, once
// `cancelled` turns true; `done` may run on any thread.
class MeetingTranscriptCleaning {
public:
  template <class T> using Answer = std::function<void(Outcome<T>)>;

  virtual ~MeetingTranscriptCleaning() = default;
  // Fixes, names and a summary of one slice; `inviteNames` may be empty.
  virtual void analyse(std::string slice, std::vector<std::string> inviteNames,
                       Cancellable cancelled, Answer<MeetingChunkAnalysis> done) = 0;
  // One summary of two to four sentences from the slices' overviews.
  virtual void joinSummaries(std::vector<std::string> overviews, Cancellable cancelled,
                             Answer<std::string> done) = 0;
};

} // namespace orv
