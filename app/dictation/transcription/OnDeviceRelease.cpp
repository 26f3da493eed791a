/*
 * Lets a local job and a timer compete and reports whichever ends first. race builds one shared
 * RunningRace, kept alive by the timer's and the job's callbacks. The job's answer, the timer and
 * cancel all lead to decide, which takes the callback, cancels the registered tasks and then
 * reports.
 */
#include "app/dictation/transcription/OnDeviceRelease.h"

#include "base/TextTrim.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace orv::OnDeviceRelease {
namespace {

bool blank(const std::string& text) {
  return TextTrim::whitespace(text).empty();
}

class RunningRace final : public Race, public std::enable_shared_from_this<RunningRace> {
public:
  RunningRace(std::shared_ptr<RaceTasks> tasks, std::function<std::string(std::exception_ptr)> tag,
              std::function<bool(const std::string&)> silent, std::function<void(Outcome)> done)
      : tasks_(std::move(tasks)), tag_(std::move(tag)), silent_(std::move(silent)),
        done_(std::move(done)) {}

  // The stream ends without an event.
  void cancel() override { decide(Outcome{Outcome::Kind::fallback, "cancelled"}); }

  void local(const orv::Outcome<std::string>& result) {
    if (result.ok() && !blank(result.value()))
      return decide(Outcome{Outcome::Kind::text, result.value()});
    // An error whose tag is an empty string is reported as "empty" too, so a reason is never
    // blank. The `silent` test sees that final reason.
    std::string reason = result.ok() ? "empty" : tag_(result.error());
    if (reason.empty())
      reason = "empty";
    decide(Outcome{silent_(reason) ? Outcome::Kind::silent : Outcome::Kind::fallback, reason});
  }
  void timer() { decide(Outcome{Outcome::Kind::fallback, "slow"}); }

private:
  void decide(Outcome outcome) {
    std::function<void(Outcome)> done;
    {
      std::lock_guard lock(mutex_);
      if (!done_)
        return;
      // An empty done_ marks the race as decided. Cancelling and reporting happen outside the
      // lock, since a cancelled task that calls back into this race would otherwise block on it.
      done.swap(done_);
    }
    tasks_->cancelAll();
    done(std::move(outcome));
  }

  std::shared_ptr<RaceTasks> tasks_;
  std::function<std::string(std::exception_ptr)> tag_;
  std::function<bool(const std::string&)> silent_;
  std::mutex mutex_;
  std::function<void(Outcome)> done_;
};

} // namespace

// A take of 60 seconds gets 1.5 + 1.5 = 3 seconds; a negative length gets 1.5.
double deadlineSeconds(double capturedSeconds) {
  return 1.5 + 0.025 * std::max(capturedSeconds, 0.0);
}

std::shared_ptr<Race> race(std::shared_ptr<RaceTasks> tasks, Executor& timer, LocalJob job,
                           std::function<std::string(std::exception_ptr)> tag, double seconds,
                           std::function<bool(const std::string&)> silent,
                           std::function<void(Outcome)> done) {
  auto running =
      std::make_shared<RunningRace>(tasks, std::move(tag), std::move(silent), std::move(done));
  Cancellable clock =
      timer.postAfter(orv::seconds(std::max(seconds, 0.0)), [running] { running->timer(); });
  // Registered before the job starts, so a job that answers at once already finds the timer among
  // the tasks to cancel.
  tasks->add([clock] { clock.cancel(); });
  auto cancelJob = job([running](orv::Outcome<std::string> result) { running->local(result); });
  // A job may return an empty action when it has nothing to cancel.
  if (cancelJob)
    tasks->add(std::move(cancelJob));
  return running;
}

} // namespace orv::OnDeviceRelease
