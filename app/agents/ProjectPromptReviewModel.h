#pragma once

#include "app/agents/AgentHandoffServices.h"
#include "base/CancellationToken.h"
#include "base/Outcome.h"
#include "base/Signal.h"
#include "common/AgentProjectDrafts.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// The project prompts pane, free of any toolkit: it asks the launcher to have Claude Code
// draft one prompt per project from a meeting (the preparation phase), then lets the user
// review and edit the drafts and start Claude Code with one of them in a terminal (the review
// phase). Main thread only; outcomes that arrive after the model is gone are dropped.
class ProjectPromptReviewModel {
public:
  static constexpr const char* contextSourcesKey = "agentCLI.projectContextSources";
  static constexpr const char* taskPrefix =
      "Prepare project-specific prompts for review. Project context supplied by the user: ";
  static constexpr const char* cancelledText =
      "Preparation cancelled. No project work was started.";
  static constexpr const char* noProjectsText =
      "No actionable project prompts were identified. Add more context and prepare again.";
  // Where "Manage Claude connections" leads (a setting of the build).
  static const char* manageConnectionsAddress();

  // `operationBusy` is the host's flag, set while a preparation or a start runs; `dismiss`
  // closes the host.
  ProjectPromptReviewModel(std::string title, std::string transcript, std::string noteText,
                           AgentHandoffServices services, std::function<void(bool)> operationBusy,
                           std::function<void()> dismiss);
  ~ProjectPromptReviewModel();
  ProjectPromptReviewModel(const ProjectPromptReviewModel&) = delete;
  ProjectPromptReviewModel& operator=(const ProjectPromptReviewModel&) = delete;

  const std::string& title() const { return title_; }
  const std::string& transcript() const { return transcript_; }
  const std::string& noteText() const { return noteText_; }
  std::string contextSources() const;
  const std::optional<AgentProjectDrafts>& drafts() const { return drafts_; }
  const std::string& selectedID() const { return selectedID_; }
  const std::map<std::string, std::string>& edits() const { return edits_; }
  const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  bool preparing() const { return preparing_; }
  bool opening() const { return opening_; }
  const std::map<std::string, std::filesystem::path>& opened() const { return opened_; }
  bool confirmReset() const { return confirmReset_; }

  const AgentProjectDraft* selectedDraft() const;
  std::string currentPrompt() const;
  // The meeting's text shown in the preparation phase: the transcript, else the note.
  const std::string& meetingText() const;

  bool doneEnabled() const { return !opening_; }
  bool prepareEnabled() const;
  bool copyEnabled() const;
  bool startEnabled() const;
  std::string startTitle() const { return opening_ ? "Opening\u2026" : "Start Claude"; }
  bool resetEnabled() const { return !opening_; }
  bool editorEnabled() const;
  bool selectedOpened() const { return opened_.count(selectedID_) > 0; }

  void setContextSources(const std::string& text);
  void startPreparation();
  // Cancels the running preparation's task, if any (also when the view goes away).
  void cancelPreparation();
  // "Done": cancels the preparation, then closes the host.
  void done();
  void select(const std::string& id);
  void editPrompt(const std::string& text);
  void copyPrompt();
  void startSelectedDraft();
  void showHandoffFolder();
  void manageConnections();
  void requestReset();
  void keepReviewing();
  void discardDrafts();

  Signal<> changed;

private:
  void setBusy(bool busy);
  void finishPreparation(Outcome<AgentProjectDrafts> outcome, const CancellationToken& token);
  void finishStart(const std::string& id, Outcome<std::string> outcome);

  std::string title_, transcript_, noteText_;
  AgentHandoffServices services_;
  std::function<void(bool)> operationBusy_;
  std::function<void()> dismiss_;
  std::optional<AgentProjectDrafts> drafts_;
  std::string selectedID_;
  std::map<std::string, std::string> edits_;
  std::optional<std::string> errorMessage_;
  bool preparing_ = false;
  bool opening_ = false;
  std::optional<CancellationToken> preparation_;
  std::map<std::string, std::filesystem::path> opened_;
  bool confirmReset_ = false;
  // Outcomes hold it weakly, so that one arriving after the model has gone is dropped.
  std::shared_ptr<ProjectPromptReviewModel*> self_;
};

} // namespace orv
