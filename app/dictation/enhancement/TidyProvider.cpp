/*
 * Runs one tidy pass, either straight to the backend or first through the on-device model, whose
 * failures end in toCloud with a reason tag. Availability is asked first, then the length is
 * checked, then the reply is judged after the race. The pass lives in a shared const copy, so it
 * survives run while callbacks are pending. The clock and timer in it are references and must
 * outlive the pass themselves.
 */
#include "app/dictation/enhancement/TidyProvider.h"

#include "app/dictation/enhancement/FoundationModelTidy.h"
#include "app/dictation/enhancement/VoiceService.h"
#include "app/dictation/styler/SharedModel.h"
#include "app/dictation/styler/WithTimeout.h"
#include "base/DeadlineRace.h"

#include <mutex>

namespace orv::TidyProvider {

namespace {

using Done = std::function<void(Outcome<Result>)>;

// What the on-device attempt leaves for the backend's result.
struct Attempt {
  // All three stay empty when the backend is the preferred provider.
  std::optional<std::string> reason;
  std::optional<std::string> onDeviceText;
  std::optional<int64_t> milliseconds;
};

void toCloud(const std::shared_ptr<const Pass>& pass, Attempt attempt, const Done& done) {
  // The backend gets the take's own text, never a refused reply, and its failure ends the pass, as
  // no further fallback follows. pass->cloud must be set.
  pass->cloud->cloudCleanup(
      pass->text, pass->source, pass->cancelled,
      [attempt = std::move(attempt), done](Outcome<Output> r) {
        if (!r.ok())
          return done(Outcome<Result>::failure(r.error()));
        done(Outcome<Result>::success(Result{r.value(), Kind::enhanceEndpoint, attempt.reason,
                                             attempt.onDeviceText, attempt.milliseconds}));
      });
}

void afterRace(const std::shared_ptr<const Pass>& pass, Outcome<Output> raced, int64_t milliseconds,
               const Done& done) {
  if (!raced.ok()) {
    std::string reason =
        raced.failedWith<TimedOut>() ? "timeout" : "error:" + errorTag(raced.error());
    return toCloud(pass, {std::move(reason), std::nullopt, milliseconds}, done);
  }
  std::string text = cleanOutput(raced.value().text);
  // The refused text goes along into the result, but its title does not. An unusable title, by
  // contrast, does not refuse the text.
  if (auto refused = guardReason(pass->text, text, pass->terms))
    return toCloud(pass, {"guard:" + *refused, text, milliseconds}, done);
  std::optional<std::string> title;
  if (raced.value().title)
    title = cleanTitle(*raced.value().title);
  done(Outcome<Result>::success(
      Result{{text, std::move(title)}, Kind::onDeviceModel, std::nullopt, text, milliseconds}));
}

void onDevice(const std::shared_ptr<const Pass>& pass,
              const std::shared_ptr<OnDeviceTidyModel>& model, const Done& done) {
  const size_t count = words(pass->text).size();
  if (count == 0)
    return toCloud(pass, {"empty", std::nullopt, std::nullopt}, done);
  if (count > maximumWords)
    return toCloud(pass, {"too-long", std::nullopt, std::nullopt}, done);
  // withDeadline waits for the model to report back, so a timed-out attempt can measure longer
  // than the budget.
  const TimePoint start = pass->timing.clock.now();
  withDeadline(
      pass->timing.timer, pass->budget,
      [pass, model](Cancellable cancelled, std::function<void(Outcome<Output>)> finished) {
        model->tidy(pass->text, pass->terms, pass->wantsTitle, std::move(cancelled),
                    std::move(finished));
      },
      [pass, start, done](Outcome<Output> raced) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(pass->timing.clock.now() - start);
        afterRace(pass, std::move(raced), elapsed.count(), done);
      });
}

} // namespace

std::string_view rawValue(Kind kind) {
  return kind == Kind::enhanceEndpoint ? "enhance" : "fm";
}

void run(Pass given, std::function<void(Outcome<Result>)> done) {
  auto pass = std::make_shared<const Pass>(std::move(given));
  if (pass->preferred == Kind::enhanceEndpoint)
    return toCloud(pass, {}, done);
  std::shared_ptr<OnDeviceTidyModel> model =
      pass->model ? pass->model
                  : std::make_shared<FoundationModelTidy>(OnDeviceStyler::sharedModelClient());
  // The callback holds the model, so one created here lives until it has answered.
  model->unavailableReason([pass, model, done](std::optional<std::string> reason) {
    if (reason)
      return toCloud(pass, {"unavailable:" + *reason, std::nullopt, std::nullopt}, done);
    onDevice(pass, model, done);
  });
}

void withDeadline(Executor& timer, double budget, Operation operation,
                  std::function<void(Outcome<Output>)> done) {
  // The race's outcome is handed on once the operation has also reported back.
  struct Ending {
    std::mutex mutex;
    std::optional<Outcome<Output>> decided;
    bool operationEnded = false;
    std::function<void(Outcome<Output>)> done;
    // Call with the lock held. The decision and the operation's end may come in either order, and
    // the later one finds both conditions met; clearing done keeps it to a single call. The lock
    // is released first, so the callback does not run under it.
    void finishIfDue(std::unique_lock<std::mutex>& lock) {
      if (!decided || !operationEnded || !done)
        return;
      auto resume = std::exchange(done, nullptr);
      Outcome<Output> outcome = *decided;
      lock.unlock();
      resume(std::move(outcome));
    }
  };
  auto ending = std::make_shared<Ending>();
  ending->done = std::move(done);
  orv::withDeadline<Output>(
      timer, OnDeviceStyler::budgetDuration(budget),
      [operation = std::move(operation), ending](const std::shared_ptr<DeadlineRace<Output>>& race,
                                                 Cancellable cancelled) {
        auto reported = [race, ending](Outcome<Output> outcome) {
          // Settle before locking: if this runs the outcome callback on the same thread, that
          // callback takes the same mutex.
          race->settle(std::move(outcome));
          std::unique_lock lock(ending->mutex);
          ending->operationEnded = true;
          ending->finishIfDue(lock);
        };
        try {
          operation(std::move(cancelled), reported);
        } catch (...) {
          // A throw counts as reporting back; otherwise the outcome would wait for an end that
          // never comes.
          reported(Outcome<Output>::failure(std::current_exception()));
        }
      },
      [ending](Outcome<Output> outcome) {
        std::unique_lock lock(ending->mutex);
        // With a budget of 6 s and a model that reports at 6.3 s, TimedOut is stored here at 6 s
        // and handed on at 6.3 s.
        ending->decided = std::move(outcome);
        ending->finishIfDue(lock);
      },
      [] { return std::make_exception_ptr(TimedOut{}); });
}

} // namespace orv::TidyProvider
