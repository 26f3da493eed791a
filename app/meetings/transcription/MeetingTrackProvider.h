#pragma once

#include "app/meetings/transcription/MeetingSegment.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orv {

// Turns one meeting track file into timed segments (times relative to the file), in the order
// the recogniser gives them. Setting `cancel` stops the work early; the completion then fails.
class MeetingTrackProvider {
public:
  using Completion = std::function<void(Outcome<std::vector<MeetingSegment>>)>;
  virtual ~MeetingTrackProvider() = default;
  virtual std::string name() const = 0;
  virtual void transcribe(const std::filesystem::path& file, Cancellable cancel,
                          Completion done) = 0;
};

} // namespace orv
