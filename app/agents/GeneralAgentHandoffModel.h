#pragma once

#include "app/agents/AgentHandoffServices.h"
#include "base/Outcome.h"
#include "base/Signal.h"
#include "common/AgentCLIConfiguration.h"
#include "common/AgentCLIProvider.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// The "Other follow-ups" pane, free of any toolkit: one free task, handed with the note to the
// chosen agent in a terminal. A pane opens at most one handoff. Main thread only; an outcome
// that arrives after the model is gone is dropped.
class GeneralAgentHandoffModel {
public:
  static constexpr const char* defaultTask =
      "Review this meeting, identify my follow-ups and draft the emails or messages needed. "
      "Suggest reminders with dates. Ask me about unclear owners, recipients or deadlines before "
      "taking action.";

  GeneralAgentHandoffModel(std::string title, std::string transcript, std::string noteText,
                           AgentHandoffServices services, std::function<void(bool)> operationBusy,
                           std::function<void()> dismiss);
  ~GeneralAgentHandoffModel();
  GeneralAgentHandoffModel(const GeneralAgentHandoffModel&) = delete;
  GeneralAgentHandoffModel& operator=(const GeneralAgentHandoffModel&) = delete;

  AgentCLISettings& settings() { return services_.settings; }
  const std::string& title() const { return title_; }
  const std::string& transcript() const { return transcript_; }
  const std::string& noteText() const { return noteText_; }
  // The transcript, else the note's text.
  const std::string& meetingText() const { return transcript_.empty() ? noteText_ : transcript_; }
  const std::string& taskText() const { return taskText_; }
  bool isOpening() const { return isOpening_; }
  const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  const std::optional<std::filesystem::path>& handoffDirectory() const { return handoffDirectory_; }

  bool editorEnabled() const { return !isOpening_ && !handoffDirectory_; }
  bool openEnabled() const;
  std::string openTitle() const;
  std::string firstButtonTitle() const { return handoffDirectory_ ? "Done" : "Cancel"; }
  bool firstButtonEnabled() const { return !isOpening_; }

  void setTaskText(const std::string& text);
  void openHandoff();
  // "Cancel" or "Done": closes the host, unless a handoff is being opened.
  void close();
  void showHandoffFolder();

  Signal<> changed;

private:
  void settingsChanged();
  void finish(Outcome<std::string> outcome);
  void setBusy(bool busy);

  std::string title_, transcript_, noteText_;
  AgentHandoffServices services_;
  std::function<void(bool)> operationBusy_;
  std::function<void()> dismiss_;
  std::string taskText_ = defaultTask;
  bool isOpening_ = false;
  std::optional<std::string> errorMessage_;
  std::optional<std::filesystem::path> handoffDirectory_;
  AgentCLIProvider shownProvider_;
  AgentCLIConfiguration shownConfiguration_;
  Signal<>::Connection providerObserver_ = 0;
  Signal<>::Connection configurationsObserver_ = 0;
  std::shared_ptr<GeneralAgentHandoffModel*> self_;
};

} // namespace orv
