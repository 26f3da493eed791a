#pragma once

#include "app/dictation/panel/FirstUseStyleAsking.h"

#include <memory>

namespace orv {

class FirstUseStyleController;
class FirstUseStyleQuestion;
class Pasteboard;
class Screens;

// The first-use style question of the application's takes: the question's controller with its
// card under the primary screen's notch, the desktop's workspace and clipboard, the style
// stores and a detector client made for each browser-host lookup. Built on first use; main
// thread only.
class NotchFirstUseQuestion final : public FirstUseStyleAsking {
public:
  explicit NotchFirstUseQuestion(Pasteboard& pasteboard);
  ~NotchFirstUseQuestion() override;
  FirstUseStyleController& controller();
  FirstUseStyleQuestion& question();

  bool shouldAsk(const NoteSourceContext& source) override;
  void askIfNeeded(const NoteSourceContext& source, std::optional<int> processIdentifier,
                   std::function<void(std::optional<Ask>)> done) override;
  void present(const Ask& ask, const std::optional<Workspace::Application>& application,
               std::function<void(Answer)> completion) override;
  void record(const Answer& answer, const Ask& ask) override;
  std::optional<Workspace::Application> close() override;
  void returnFocus(const Workspace::Application& application);

  // Whether one of this application's windows holds the X input focus.
  static bool holdsInputFocus();

private:
  Pasteboard& pasteboard_;
  std::unique_ptr<Screens> screens_;
  std::unique_ptr<FirstUseStyleController> controller_;
  std::unique_ptr<FirstUseStyleQuestion> question_;
};

} // namespace orv
