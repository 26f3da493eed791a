/*
 * Lets a take use the style question's controller through the FirstUseStyleAsking interface:
 * questions and answers leave packed in std::any and are unpacked by exact type when the take
 * hands them back. An any that holds another type, or nothing, is dropped silently.
 */
#include "app/dictation/panel/FirstUseStyleQuestion.h"

namespace orv {

bool FirstUseStyleQuestion::shouldAsk(const NoteSourceContext& source) {
  return controller_.shouldAsk(source);
}

void FirstUseStyleQuestion::askIfNeeded(const NoteSourceContext& source,
                                        std::optional<int> processIdentifier,
                                        std::function<void(std::optional<Ask>)> done) {
  controller_.askIfNeeded(source, processIdentifier,
                          [done = std::move(done)](std::optional<FirstUseAsk> ask) {
                            // No question stays an empty optional. Packing the optional itself
                            // would give the take an Ask that is present even when there is
                            // nothing to ask.
                            done(ask ? std::optional<Ask>(Ask(*ask)) : std::nullopt);
                          });
}

void FirstUseStyleQuestion::present(const Ask& ask,
                                    const std::optional<Workspace::Application>& application,
                                    std::function<void(Answer)> completion) {
  const auto* question = std::any_cast<FirstUseAsk>(&ask);
  // With a foreign Ask the controller is not reached and `completion` is not called.
  if (!question)
    return;
  controller_.present(*question, application,
                      [completion = std::move(completion)](const FirstUseOutcome& outcome) {
                        completion(Answer(outcome));
                      });
}

void FirstUseStyleQuestion::record(const Answer& answer, const Ask& ask) {
  const auto* outcome = std::any_cast<FirstUseOutcome>(&answer);
  const auto* question = std::any_cast<FirstUseAsk>(&ask);
  if (outcome && question)
    controller_.record(*outcome, *question);
}

std::optional<Workspace::Application> FirstUseStyleQuestion::close() {
  // The completion goes first, so that nothing the closing sets off can still answer the take.
  controller_.dropCompletion();
  controller_.close();
  return controller_.takeReturnApp();
}

void FirstUseStyleQuestion::returnFocus(const Workspace::Application& application) {
  if (controller_.environment().workspace.isRunning(application))
    controller_.returnFocus(application, nullptr);
}

} // namespace orv
