#pragma once

#include "app/dictation/panel/FirstUseStyleAsking.h"
#include "app/styles/FirstUseStyleController.h"

namespace orv {

// The take's first-use question, carried out by the style question's controller: the question
// and its answer travel through the take as the controller's own records.
class FirstUseStyleQuestion final : public FirstUseStyleAsking {
public:
  explicit FirstUseStyleQuestion(FirstUseStyleController& controller) : controller_(controller) {}

  bool shouldAsk(const NoteSourceContext& source) override;
  void askIfNeeded(const NoteSourceContext& source, std::optional<int> processIdentifier,
                   std::function<void(std::optional<Ask>)> done) override;
  void present(const Ask& ask, const std::optional<Workspace::Application>& application,
               std::function<void(Answer)> completion) override;
  void record(const Answer& answer, const Ask& ask) override;
  std::optional<Workspace::Application> close() override;
  // Gives the focus back to an application the closed question took it from, when it still
  // runs, by the controller's rule and with its wait (nothing runs at the end).
  void returnFocus(const Workspace::Application& application);

private:
  FirstUseStyleController& controller_;
};

} // namespace orv
