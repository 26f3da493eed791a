#pragma once

#include "app/backend/NoteSourceContext.h"
#include "platform/workspace/Workspace.h"

#include <any>
#include <functional>
#include <optional>

namespace orv {

// What a take needs of the first-use style question: the question asked, before the first
// matched take into an application, how that application's texts should sound. The take only
// starts, answers and closes it; what is asked and stored belongs to the question's own owner.
// Main thread only.
class FirstUseStyleAsking {
public:
  // The question as its owner built it, and the user's answer (a preset, pasted samples or a
  // skip); the take hands both back without looking inside.
  using Ask = std::any;
  using Answer = std::any;

  virtual ~FirstUseStyleAsking() = default;

  // Whether the destination qualifies for the question at all.
  virtual bool shouldAsk(const NoteSourceContext& source) = 0;
  // Decides whether to ask and builds the question; none: nothing to ask.
  virtual void askIfNeeded(const NoteSourceContext& source, std::optional<int> processIdentifier,
                           std::function<void(std::optional<Ask>)> done) = 0;
  // Shows the question and marks the destination asked; `completion` gets the answer.
  virtual void present(const Ask& ask, const std::optional<Workspace::Application>& application,
                       std::function<void(Answer)> completion) = 0;
  virtual void record(const Answer& answer, const Ask& ask) = 0;
  // Drops the pending completion, closes the question's panel and hands back (and forgets) the
  // application that was in front before it.
  virtual std::optional<Workspace::Application> close() = 0;
};

} // namespace orv
