#pragma once

#include "app/meetings/MeetingChunkAnalysis.h"
#include "app/meetings/MeetingTranscriptCleanup.h"

#include "base/Clock.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// One on-device clean-up in progress: the slices analysed one after another on `main`, each
// model call raced against a timer of all the time left, then the answers merged.
class MeetingCleanupRun : public std::enable_shared_from_this<MeetingCleanupRun> {
public:
  MeetingCleanupRun(std::string transcript, std::vector<std::string> inviteNames,
                    std::shared_ptr<MeetingTranscriptCleaning> cleaner, double budget,
                    const Clock& clock, Executor& main, MeetingTranscriptCleanup::Done done);

  void start();

private:
  template <class T> using Result = std::function<void(std::optional<T>)>;
  template <class T> using Call = std::function<void(Cancellable, std::function<void(Outcome<T>)>)>;

  double secondsLeft() const;
  // The call against a timer that cancels it; the wait is on the call, which fails promptly
  // once cancelled.
  template <class T> void race(Call<T> call, Result<T> then);
  void analyseNext();
  void summarise();
  void finish(std::string overview);

  std::string transcript_;
  std::vector<std::string> inviteNames_;
  std::shared_ptr<MeetingTranscriptCleaning> cleaner_;
  const Clock& clock_;
  Executor& main_;
  MeetingTranscriptCleanup::Done done_;
  TimePoint deadline_;
  std::vector<std::string> slices_;
  std::vector<MeetingChunkAnalysis> analyses_; // analysis i belongs to slice i
};

} // namespace orv
