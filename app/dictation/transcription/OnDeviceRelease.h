#pragma once

#include "app/dictation/transcription/RaceTasks.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace orv::OnDeviceRelease {

// How the race at key-up ended: the live transcriber's text, no usable text and why, or the
// report that nothing was heard.
struct Outcome {
  enum class Kind { text, fallback, silent };
  Kind kind = Kind::fallback;
  std::string value; // the text (untrimmed), or the reason ("slow", "cancelled", "empty", a tag)
  bool operator==(const Outcome&) const = default;
};

// The local job: starts the work, answers `done` once, and returns the action that cancels it.
using LocalJob =
    std::function<std::function<void()>(std::function<void(orv::Outcome<std::string>)> done)>;

// A running race; cancel() is the waiting caller giving up (the race ends "cancelled").
class Race {
public:
  virtual ~Race() = default;
  virtual void cancel() = 0;
};

// Runs `job` against a timer of `seconds` (negative counts as zero) on `timer`; the first event
// decides, every task in `tasks` is then cancelled, later events are dropped. A failure gives
// `tag` of its error; a blank text gives "empty"; `silent` marks the reasons that mean nothing
// was heard. `done` is called once, on the deciding thread.
std::shared_ptr<Race> race(std::shared_ptr<RaceTasks> tasks, Executor& timer, LocalJob job,
                           std::function<std::string(std::exception_ptr)> tag, double seconds,
                           std::function<bool(const std::string&)> silent,
                           std::function<void(Outcome)> done);

// The timer's length for a take: 1.5 s plus 2.5 % of its captured seconds (none when negative).
double deadlineSeconds(double capturedSeconds);

} // namespace orv::OnDeviceRelease
