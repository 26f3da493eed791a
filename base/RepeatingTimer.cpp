/*
 * Each round is a one-shot delayed task that holds the repeater, which therefore lives only while
 * a round is queued or running.
 */
#include "base/RepeatingTimer.h"

#include <memory>

namespace orv {
namespace {

// Re-arms itself on the executor at fixed due times.
struct Repeater : std::enable_shared_from_this<Repeater> {
  Clock& clock;
  Executor& executor;
  Duration interval;
  std::function<void()> fire;
  Cancellable cancel;
  TimePoint due;

  Repeater(Clock& c, Executor& e, Duration i, std::function<void()> f, Cancellable h, TimePoint d)
      : clock(c), executor(e), interval(i), fire(std::move(f)), cancel(h), due(d) {}

  void arm() {
    auto self = shared_from_this();
    // Measured from the due time: with a 1 s interval, a round due at 1 s that runs at 1.2 s arms
    // the next for 0.8 s later.
    executor.postAfter(due - clock.now(), [self] {
      if (self->cancel.isCancelled())
        return;
      self->due += self->interval;
      self->fire();
      // Checked again because fire() may itself cancel the handle.
      if (!self->cancel.isCancelled())
        self->arm();
    });
  }
};

} // namespace

Cancellable repeatEvery(Clock& clock, Executor& executor, Duration first, Duration interval,
                        std::function<void()> fire) {
  Cancellable handle;
  auto repeater = std::make_shared<Repeater>(clock, executor, interval, std::move(fire), handle,
                                             clock.now() + first);
  repeater->arm();
  return handle;
}

} // namespace orv
