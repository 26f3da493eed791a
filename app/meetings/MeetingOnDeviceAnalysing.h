#pragma once

#include "base/Executor.h"
#include "base/Outcome.h"
#include "common/MeetingOnDeviceDigest.h"

#include <functional>
#include <string>
#include <vector>

namespace orv {

// On-device analysis of a live meeting, offered to a session in place of the backend's.
// `cancelled` turning true abandons the call; `done` may run on any thread.
class MeetingOnDeviceAnalysing {
public:
  template <class T> using Answer = std::function<void(Outcome<T>)>;

  virtual ~MeetingOnDeviceAnalysing() = default;
  // `slice`: one "Speaker: words" line per utterance; `knownTopics`: the titles of the topics
  // not merged into another, in display order.
  virtual void digestSlice(std::string slice, std::vector<std::string> knownTopics,
                           Cancellable cancelled, Answer<MeetingOnDeviceDigest> done) = 0;
  // The model's title for the meeting from the caller's topic outline, as it answered.
  virtual void meetingTitle(std::string outline, Cancellable cancelled,
                            Answer<std::string> done) = 0;
};

} // namespace orv
