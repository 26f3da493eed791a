/*
 * Turns a dictated take into a message in a person's style with one model call, through callbacks
 * that share one Rewrite. rewriteInPersonStyle corrects the take and asks whether the model is
 * available, afterAvailability builds the request and races it against a timer, and answered
 * cleans, checks and assembles the reply. A step that gives up calls fallBack and returns at once,
 * so no path goes on to report a second result. preparePersonInstructions does the instruction
 * part ahead of time, so the model can warm up.
 */
#include "app/styles/PersonStyleWriter.h"

#include "app/dictation/corrections/SpokenCorrections.h"
#include "app/dictation/text/ErrorCaseName.h"
#include "app/dictation/text/TimedOut.h"
#include "app/dictation/text/WordTokens.h"
#include "app/styles/text/PersonCleanup.h"
#include "app/styles/text/PersonGuard.h"
#include "app/styles/text/PersonLines.h"
#include "app/styles/text/PersonOpeners.h"
#include "app/styles/text/PersonPrompt.h"
#include "app/styles/text/PersonStyleHabits.h"

#include <algorithm>

namespace orv::OnDeviceStyler {
namespace {

// Assembly adds the greeting and sign-off only to a reply and a body longer than these.
constexpr size_t assembledReplyWords = 25;
constexpr size_t assembledBodyWords = 19;

// One rewrite on its way from the availability answer to the model's reply.
struct Rewrite {
  Rewrite(std::string corrected, PersonStyle style, std::string speakerName, WallTime now,
          std::shared_ptr<OnDeviceStyleModel> model, PersonDraftDone done, StyleRuntime runtime)
      : corrected(std::move(corrected)), style(std::move(style)),
        speakerName(std::move(speakerName)), now(now), model(std::move(model)),
        done(std::move(done)), runtime(runtime) {}

  // The take after spoken corrections: the source of the prompt, the text the guard compares with,
  // and what every fallback returns.
  std::string corrected;
  PersonStyle style;
  std::string speakerName;
  WallTime now;
  std::shared_ptr<OnDeviceStyleModel> model;
  PersonDraftDone done;
  StyleRuntime runtime;

  // Filled by afterAvailability in dependency order: the examples need the habits, and the body
  // needs both the habits and the addressee.
  PersonStyleHabits habits;
  std::vector<std::string> examples;
  std::optional<std::string> addressee;
  std::string body;

  // The milliseconds stay empty when the model was not called. The model text is given only when a
  // reply came but was refused.
  void fallBack(std::string reason, std::optional<std::int64_t> milliseconds = {},
                std::optional<std::string> modelText = {}) const {
    done(
        {corrected, Engine::onDevice, std::move(reason), true, milliseconds, std::move(modelText)});
  }
};

void answered(const Rewrite& r, const std::string& reply, std::int64_t milliseconds) {
  const std::string cleaned =
      cleanPersonOutput(reply, r.style, r.speakerName, r.habits, r.body, r.addressee.value_or(""));
  // Nothing is left of the cleaned text here, so the raw reply is reported instead.
  if (cleaned.empty())
    return r.fallBack("person-empty", milliseconds, reply);
  // A returned reason means refusal. The guard sees the reply before the greeting and sign-off are
  // added, so those parts are not judged as the model's words.
  if (auto reason = personGuard(r.corrected, cleaned, r.style, r.speakerName, r.examples, r.body))
    return r.fallBack("person-guard:" + *reason, milliseconds, cleaned);
  r.done({assemblePersonMessage(cleaned, r.body, r.habits, r.addressee, r.now, r.speakerName),
          Engine::onDevice, "person", false, milliseconds, cleaned});
}

void afterAvailability(const std::shared_ptr<Rewrite>& r) {
  if (wordTokens(r->corrected).empty())
    return r->fallBack("empty");
  r->habits = PersonStyleHabits::init(r->style);
  r->examples = personExamples(r->style, r->habits);
  r->addressee = personAddressee(r->corrected);
  r->body = personBody(r->corrected, r->addressee.value_or(""), r->habits);
  // A take can have words and still leave none in its body once the addressee and habits are taken
  // into account; the model is then not asked.
  if (wordTokens(r->body).empty())
    return r->fallBack("person-empty-body");
  std::string instructions =
      personInstructions(r->style, r->habits, r->examples, r->speakerName, r->now);
  std::string prompt = personPrompt(r->body, personStyleLabel(r->style.name));
  const std::optional<long> limit = personReplyBudget(instructions, prompt);
  if (!limit)
    return r->fallBack("person-too-long");

  // Owns its strings and shares the model, because the call may still be running after this
  // function has returned.
  TimedWork<std::string> call = [model = r->model, instructions = std::move(instructions),
                                 prompt = std::move(prompt),
                                 limit = *limit](Cancellable cancelled, Resume<std::string> done) {
    model->respond(instructions, prompt, limit, std::move(cancelled), std::move(done));
  };
  // Time counts from here, so the wait for the availability answer is not part of the reported
  // milliseconds.
  const TimePoint start = r->runtime.clock.now();
  personDeadlineRace(
      r->runtime.timer, personTimeout, std::move(call), [r, start](Outcome<std::string> outcome) {
        const std::int64_t milliseconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(r->runtime.clock.now() - start)
                .count();
        // Tested before the general error, since a timeout is a failed outcome too and would
        // otherwise get the person-error tag.
        if (outcome.failedWith<TimedOut>())
          return r->fallBack("person-timeout", milliseconds);
        if (!outcome.ok())
          return r->fallBack("person-error:" + errorCaseName(outcome.error()), milliseconds);
        answered(*r, outcome.value(), milliseconds);
      });
}

} // namespace

// A prompt of 100 tokens allows a reply of 520; one of 400 would give 1,420 and is held to 1,400.
// In the second case 400 + 1,400 + 120 leaves 2,176 tokens for the instructions, and a total of
// exactly 4,096 still passes.
std::optional<long> personReplyBudget(std::string_view instructions, std::string_view prompt) {
  const long promptTokens = personTokenEstimate(prompt);
  const long limit = std::min(3 * promptTokens + 220, personReplyLimit);
  if (personTokenEstimate(instructions) + promptTokens + limit + personContextHeadroom >
      personContextTokens)
    return std::nullopt;
  return limit;
}

std::string assemblePersonMessage(const std::string& cleaned, const std::string& body,
                                  const PersonStyleHabits& habits,
                                  const std::optional<std::string>& addressee, WallTime now,
                                  const std::string& speakerName) {
  // Both limits are exclusive: it takes at least 26 words in the reply and 20 in the body. A
  // 40-word reply to a 19-word body is returned bare.
  if (wordTokens(cleaned).size() <= assembledReplyWords ||
      wordTokens(body).size() <= assembledBodyWords)
    return cleaned;
  std::vector<std::string> parts;
  if (habits.greets)
    parts.push_back(timeOfDayGreeting(habits, addressee, now));
  if (habits.openingLine)
    parts.push_back(*habits.openingLine);
  parts.push_back(cleaned);
  if (habits.signOff)
    parts.push_back(*habits.signOff + "\n" + speakerName);
  // Blank lines unless the person writes one thought per line without them; then the reply's
  // own layout decides.
  const bool blankLines = habits.blankLineBetween || !habits.linePerThought;
  // A reply that already holds a blank line gets blank lines around it too, even for a person who
  // writes one thought per line.
  const std::string separator =
      blankLines || cleaned.find("\n\n") != std::string::npos ? "\n\n" : "\n";
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i)
    text += (i ? separator : "") + parts[i];
  return text;
}

void personDeadlineRace(Executor& timer, double seconds, TimedWork<std::string> operation,
                        Resume<std::string> done) {
  auto start = [operation = std::move(operation)](
                   const std::shared_ptr<DeadlineRace<std::string>>& race, Cancellable cancelled) {
    // A call that throws instead of answering settles the race as a failure, so done still runs
    // and the exception does not reach the caller.
    try {
      operation(cancelled, [race](Outcome<std::string> outcome) { race->settle(outcome); });
    } catch (...) {
      race->settle(Outcome<std::string>::failure(std::current_exception()));
    }
  };
  withDeadline<std::string>(timer, budgetDuration(seconds), std::move(start), std::move(done),
                            [] { return std::make_exception_ptr(TimedOut{}); });
}

void rewriteInPersonStyle(const std::string& text, const PersonStyle& style,
                          const std::string& speakerName, WallTime now,
                          std::shared_ptr<OnDeviceStyleModel> model, PersonDraftDone done,
                          StyleRuntime runtime) {
  // Copies the text, style and name, so the caller's references need not outlive this call
  // although the answer comes later.
  auto r = std::make_shared<Rewrite>(applySpokenSelfCorrections(text), style, speakerName, now,
                                     std::move(model), std::move(done), runtime);
  if (!r->model)
    return r->fallBack("person-unavailable:unknown");
  // No reason means the model is available. The callback's share of the Rewrite keeps it alive
  // until the answer comes.
  r->model->unavailableReason([r](std::optional<std::string> reason) {
    if (reason)
      return r->fallBack("person-unavailable:" + *reason);
    afterAvailability(r);
  });
}

std::optional<std::string> preparePersonInstructions(const PersonStyle& style,
                                                     const std::string& speakerName, WallTime now,
                                                     OnDeviceStyleModel& model,
                                                     InstructionCache& slot) {
  // A filled slot is left as it is, whatever style filled it, and nothing is prewarmed again.
  if (slot.read())
    return std::nullopt;
  const PersonStyleHabits habits = PersonStyleHabits::init(style);
  std::string instructions =
      personInstructions(style, habits, personExamples(style, habits), speakerName, now);
  slot.write(instructions);
  model.prewarm(instructions);
  return instructions;
}

} // namespace orv::OnDeviceStyler

namespace orv {

void PersonStyleWriter::write(const std::string& text, const PersonStyle& style,
                              const std::optional<std::string>& firstName, TimePoint,
                              std::shared_ptr<OnDeviceStyleModel> model,
                              OnDeviceStyler::PersonDraftDone done,
                              OnDeviceStyler::StyleRuntime runtime) {
  // The greeting's time comes from the same runtime clock that measures the call, so a caller who
  // supplies a clock controls both.
  OnDeviceStyler::rewriteInPersonStyle(text, style, firstName.value_or(""), runtime.clock.wallNow(),
                                       std::move(model), std::move(done), runtime);
}

} // namespace orv
