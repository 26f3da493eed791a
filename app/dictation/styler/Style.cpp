/*
 * Carries one dictated take through a chain of callbacks to a single draft. style() packs its
 * inputs into a shared Take and asks the model whether it can run; afterAvailability() then checks
 * for words and for size, prePasses() cleans the text by rule and may finish the take, and
 * callModel() races the model against the budget. answered() cleans and guards what the model
 * said. The Take is the state the steps share: ruleTidied has to be set before the first callback,
 * and tidied before the model call.
 */
#include "app/dictation/styler/Style.h"

#include "app/dictation/styler/ModelCall.h"
#include "app/dictation/text/AnswerCleanup.h"
#include "app/dictation/text/AnswerGuard.h"
#include "app/dictation/text/BorrowCasing.h"
#include "app/dictation/text/CloudFailed.h"
#include "app/dictation/text/ContextWindowExceeded.h"
#include "app/dictation/text/EmailFrame.h"
#include "app/dictation/text/ErrorCaseName.h"
#include "app/dictation/text/OutputRepairs.h"
#include "app/dictation/text/PromptSize.h"
#include "app/dictation/text/RuleFormat.h"
#include "app/dictation/text/RulePasses.h"
#include "app/dictation/text/RuleTidy.h"
#include "app/dictation/text/SpokenList.h"
#include "app/dictation/text/SpokenNumbers.h"
#include "app/dictation/text/StylePrompts.h"
#include "app/dictation/text/WordTokens.h"

#include <stdexcept>

namespace orv::OnDeviceStyler {
namespace {

// Inclusive: a chat message of eight words stays with the rules, one of nine goes to the model.
constexpr std::size_t shortChatWords = 8;

// Travels inside CloudFailed like an error of the cloud itself, so callers handle one failure
// type.
struct NoCloudRewriter : std::runtime_error {
  NoCloudRewriter() : std::runtime_error("no cloud rewrite was given") {}
};

// One take on its way through the flow; the steps hand it on from callback to callback.
struct Take {
  Take(Request request, std::shared_ptr<OnDeviceStyleModel> model, double budget,
       CloudRewrite cloud, std::function<void(Outcome<Draft>)> done, StyleRuntime runtime)
      : request(std::move(request)), model(std::move(model)), budget(budget),
        cloud(std::move(cloud)), done(std::move(done)), runtime(runtime) {}

  // The take holds its own request, since callbacks may run after style() has returned. The
  // runtime holds references, so its clock and executors must outlive the take.
  Request request;
  std::shared_ptr<OnDeviceStyleModel> model;
  double budget = 0;
  CloudRewrite cloud;
  std::function<void(Outcome<Draft>)> done;
  StyleRuntime runtime;

  bool ruleTidied = false;
  // Set for a rule-tidied e-mail only; tidied then holds just the body, and assembleEmail() puts
  // the frame back at the end.
  std::optional<EmailParts> parts;
  std::string tidied;

  void finish(Draft draft) const { done(Outcome<Draft>::success(std::move(draft))); }

  // The rule-based text that stands in for a failed answer of a rule-tidied take.
  std::string ruleFallback(std::string formatted) const {
    return parts ? assembleEmail(*parts, formatted, request.userName) : formatted;
  }

  // A draft for a model call that did not give a usable answer.
  Draft fellBack(const std::string& tag, std::int64_t milliseconds,
                 const std::string& formattedFallback,
                 std::optional<std::string> modelText = {}) const {
    // Other takes ignore the formatted text and get the spoken words back, flagged raw: a
    // timed-out note is tagged "rule-tidy:timeout", a timed-out list just "timeout".
    if (ruleTidied)
      return {ruleFallback(formattedFallback),
              Engine::onDevice,
              "rule-tidy:" + tag,
              false,
              milliseconds,
              std::move(modelText)};
    return {request.text, Engine::onDevice, tag, true, milliseconds, std::move(modelText)};
  }
};

Draft onDevice(std::string text, std::string reason, bool raw) {
  return {std::move(text), Engine::onDevice, std::move(reason), raw, std::nullopt, std::nullopt};
}

// The tag becomes the draft's reason, or the reason inside CloudFailed if the rewrite fails.
void toCloud(const std::shared_ptr<Take>& take, const std::string& tag) {
  const auto& cloud = take->cloud;
  if (!cloud.service) {
    take->done(
        Outcome<Draft>::failure(CloudFailed(tag, std::make_exception_ptr(NoCloudRewriter{}))));
    return;
  }
  // The captured take keeps the texts handed over here alive until the answer comes.
  cloud.service->enhance(
      cloud.text, cloud.pocket, cloud.source, [take, tag](Outcome<std::string> rewritten) {
        if (!rewritten.ok()) {
          take->done(Outcome<Draft>::failure(CloudFailed(tag, rewritten.error())));
          return;
        }
        take->finish({rewritten.value(), Engine::cloud, tag, false, std::nullopt, std::nullopt});
      });
}

// The passes before the model; a draft when they already finish the take.
std::optional<Draft> prePasses(Take& take) {
  const Request& r = take.request;
  std::string text = tidyDisfluencies(r.text);
  if (take.ruleTidied)
    text = spokenNumbers(text);
  // From here on the passes, the model and the guard see the body alone.
  if (take.ruleTidied && r.pocket == "email") {
    take.parts = emailParts(text, r.userName);
    text = take.parts->body;
  }
  if (r.pocket == "text")
    text = stripTakeOpener(text);
  if (take.ruleTidied && r.pocket != "note")
    if (auto listed = spokenList(text, take.parts.has_value()))
      text = std::move(*listed);
  take.tidied = text;
  if (take.ruleTidied && r.pocket == "text" && wordTokens(text).size() <= shortChatWords)
    return onDevice(ruleFormat(text, r.pocket), "rules:short", false);
  // An e-mail with no words left in its body needs no model, just its frame.
  if (take.parts && wordTokens(text).empty())
    return onDevice(assembleEmail(*take.parts, ruleFormat(text, r.pocket), r.userName),
                    "rule-tidy:empty-body", false);
  return std::nullopt;
}

Draft answered(const Take& take, const std::string& raw, std::int64_t milliseconds) {
  const Request& r = take.request;
  std::string answer = cleanAnswer(raw);
  answer = take.ruleTidied
               ? finishAnswer(answer, take.tidied, r.pocket, take.parts.has_value(), r.userName)
               : dropAddedSignOff(answer, r.text);
  if (r.pocket == "social")
    answer = stripSentenceOpeners(answer);
  // The guard compares like with like: the answer against the tidied text the rules produced, else
  // against the words as spoken.
  const std::string& given = take.ruleTidied ? take.tidied : r.text;
  const std::string guardKey = isCodingPrompt(r) ? "code" : r.pocket;
  const auto rejected =
      guardReason(given, answer, guardKey, r.vocabulary, r.userName, r.compresses);
  if (!rejected) {
    std::string text = take.parts ? assembleEmail(*take.parts, answer, r.userName) : answer;
    return {std::move(text), Engine::onDevice, std::nullopt, false, milliseconds, answer};
  }
  // A refused answer still lends its casing: for "um we should meet dave next week" the answer
  // "Dave and Kelly should meet next week." is rejected, and "We should meet Dave next week." is
  // pasted.
  return take.fellBack("guard:" + *rejected, milliseconds,
                       borrowCasing(ruleFormat(take.tidied, r.pocket), answer), answer);
}

void callModel(const std::shared_ptr<Take>& take) {
  const Request& r = take->request;
  auto work = modelCall(take->model, outputShape(r), systemPrompt(r), userMessage(take->tidied),
                        responseTokenLimit(r), take->tidied);
  // Read before the work is queued, so waiting for a free worker counts as model time.
  const TimePoint start = take->runtime.clock.now();
  withTimeout<std::string>(
      take->runtime.timer, take->runtime.worker, take->budget, std::move(work),
      [take, start](Outcome<std::string> outcome) {
        // The cast truncates: 1234.9 ms becomes 1234.
        const auto milliseconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(take->runtime.clock.now() - start)
                .count();
        if (outcome.ok())
          return take->finish(answered(*take, outcome.value(), milliseconds));
        // Tested ahead of the other errors, so that even a rule-tidied take goes to the cloud here
        // instead of falling back to its formatted text.
        if (outcome.failedWith<ContextWindowExceeded>())
          return toCloud(take, "context-window");
        const std::string formatted = ruleFormat(take->tidied, take->request.pocket);
        if (outcome.failedWith<TimedOut>())
          return take->finish(take->fellBack("timeout", milliseconds, formatted));
        take->finish(
            take->fellBack("error:" + errorCaseName(outcome.error()), milliseconds, formatted));
      });
}

void afterAvailability(const std::shared_ptr<Take>& take) {
  const Request& r = take->request;
  // Wordless text ends here, before the size check, so it costs neither a model nor a cloud call.
  if (wordTokens(r.text).empty())
    return take->finish(onDevice(r.text, "empty", true));
  if (!fitsContextWindow(r))
    return toCloud(take, "too-long");
  if (auto finished = prePasses(*take))
    return take->finish(std::move(*finished));
  callModel(take);
}

} // namespace

double defaultBudget(const Request& request) {
  // Tested first, so a coding prompt gets 3 s whatever its pocket.
  if (isCodingPrompt(request))
    return 3.0;
  return request.pocket == "email" ? 2.0 : 1.2;
}

void style(const Request& request, std::shared_ptr<OnDeviceStyleModel> model,
           std::optional<double> budget, CloudRewrite cloud,
           std::function<void(Outcome<Draft>)> done, StyleRuntime runtime) {
  auto take =
      std::make_shared<Take>(request, std::move(model), budget.value_or(defaultBudget(request)),
                             std::move(cloud), std::move(done), runtime);
  const auto& pocket = request.pocket;
  // Decided before the availability question, whose callback may run at once or on another thread.
  take->ruleTidied =
      (pocket == "email" || pocket == "text" || pocket == "note") && !isCodingPrompt(request);
  take->model->unavailableReason([take](std::optional<std::string> reason) {
    if (reason)
      return toCloud(take, "unavailable:" + *reason);
    afterAvailability(take);
  });
}

} // namespace orv::OnDeviceStyler
