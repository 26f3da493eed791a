/*
 * Runs two operations, preparing drafts and opening one of them, each as a start method that
 * raises a flag and a finish method that lowers it when the outcome arrives. Between them the user
 * selects, edits and copies drafts. Edits and opened folders are kept in maps keyed by draft id
 * beside the untouched drafts, so the prompt and the enabled checks follow from the selected id.
 * The finish methods notify changed last, once the flags are settled.
 */
#include "app/agents/ProjectPromptReviewModel.h"

#include "app/agents/AgentCLISettings.h"
#include "app/agents/AgentHandoffRequest.h"
#include "app/agents/TarnwickClient.h"
#include "base/ErrorText.h"
#include "base/SettingsStore.h"
#include "base/TextTrimming.h"

#ifndef ORV_CLAUDE_CONNECTIONS_URL
#error "ORV_CLAUDE_CONNECTIONS_URL must be defined by the build"
#endif

namespace orv {

namespace {

bool isCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const CancellationError&) {
    return true;
  } catch (...) {
  }
  return false;
}

} // namespace

const char* ProjectPromptReviewModel::manageConnectionsAddress() {
  return ORV_CLAUDE_CONNECTIONS_URL;
}

ProjectPromptReviewModel::ProjectPromptReviewModel(std::string title, std::string transcript,
                                                   std::string noteText,
                                                   AgentHandoffServices services,
                                                   std::function<void(bool)> operationBusy,
                                                   std::function<void()> dismiss)
    : title_(std::move(title)), transcript_(std::move(transcript)), noteText_(std::move(noteText)),
      services_(std::move(services)), operationBusy_(std::move(operationBusy)),
      dismiss_(std::move(dismiss)), self_(std::make_shared<ProjectPromptReviewModel*>(this)) {}

ProjectPromptReviewModel::~ProjectPromptReviewModel() {
  cancelPreparation();
}

std::string ProjectPromptReviewModel::contextSources() const {
  return services_.defaults.string(contextSourcesKey).value_or("");
}

void ProjectPromptReviewModel::setContextSources(const std::string& text) {
  services_.defaults.set(contextSourcesKey, text);
  changed.notify();
}

// The pointer leads into drafts_, so it is good only until a successful preparation or a discard
// replaces them. An id that matches no draft gives null, which the enabled checks read as nothing
// selected.
const AgentProjectDraft* ProjectPromptReviewModel::selectedDraft() const {
  if (!drafts_)
    return nullptr;
  for (const auto& draft : drafts_->projects)
    if (draft.id == selectedID_)
      return &draft;
  return nullptr;
}

// An edit wins even when it is empty: a draft "Fix the login" edited down to "" yields "", not the
// draft's text, so copying and starting are then disabled.
std::string ProjectPromptReviewModel::currentPrompt() const {
  if (auto edit = edits_.find(selectedID_); edit != edits_.end())
    return edit->second;
  const AgentProjectDraft* draft = selectedDraft();
  return draft ? draft->prompt : std::string();
}

const std::string& ProjectPromptReviewModel::meetingText() const {
  return transcript_.empty() ? noteText_ : transcript_;
}

// Joining the texts tests both at once: a blank transcript with the note "Ship it" passes, two
// blank ones do not.
bool ProjectPromptReviewModel::prepareEnabled() const {
  return !preparing_ && !TextTrimming::isBlank(transcript_ + noteText_);
}

bool ProjectPromptReviewModel::copyEnabled() const {
  return selectedDraft() && !currentPrompt().empty();
}

bool ProjectPromptReviewModel::startEnabled() const {
  return !opening_ && selectedDraft() && !TextTrimming::isBlank(currentPrompt()) &&
         !selectedOpened();
}

bool ProjectPromptReviewModel::editorEnabled() const {
  return !opening_ && !selectedOpened();
}

void ProjectPromptReviewModel::setBusy(bool busy) {
  if (operationBusy_)
    operationBusy_(busy);
}

// The token is kept in preparation_ for cancelling and also captured by the callback, so
// finishPreparation tests the very run it belongs to. The context sources are read here; changing
// them later does not alter a request already made.
void ProjectPromptReviewModel::startPreparation() {
  if (preparing_ || opening_)
    return;
  preparing_ = true;
  errorMessage_.reset();
  setBusy(true);
  CancellationToken token;
  preparation_ = token;
  AgentCLIRequest request = AgentHandoffRequest::make(taskPrefix + contextSources(), title_,
                                                      transcript_, noteText_, services_.clock);
  changed.notify();
  std::weak_ptr<ProjectPromptReviewModel*> self = self_;
  services_.client.prepareProjects(services_.settings.configuration(AgentCLIProvider::claude),
                                   request, token,
                                   [self, token](Outcome<AgentProjectDrafts> outcome) {
                                     if (auto model = self.lock())
                                       (*model)->finishPreparation(std::move(outcome), token);
                                   });
}

void ProjectPromptReviewModel::finishPreparation(Outcome<AgentProjectDrafts> outcome,
                                                 const CancellationToken& token) {
  // A token cancelled before this runs beats even a successful outcome. Earlier drafts and edits
  // survive a cancelled or failed run, as they are replaced only on success.
  if (token.isCancelled() || (!outcome.ok() && isCancellation(outcome.error()))) {
    errorMessage_ = cancelledText;
  } else if (outcome.ok()) {
    drafts_ = outcome.value();
    selectedID_ = drafts_->projects.empty() ? std::string() : drafts_->projects.front().id;
    edits_.clear();
  } else {
    errorMessage_ = ErrorText::of(outcome.error());
  }
  preparing_ = false;
  setBusy(false);
  changed.notify();
}

// Cancelling only signals the token; preparing_ stays set until the outcome reaches
// finishPreparation.
void ProjectPromptReviewModel::cancelPreparation() {
  if (preparation_)
    preparation_->cancel();
}

void ProjectPromptReviewModel::done() {
  cancelPreparation();
  if (dismiss_)
    dismiss_();
}

void ProjectPromptReviewModel::select(const std::string& id) {
  selectedID_ = id;
  changed.notify();
}

// Edits are filed under the selected id, so each draft keeps its own while the selection moves. A
// draft already opened is locked, which keeps its text as it was handed over.
void ProjectPromptReviewModel::editPrompt(const std::string& text) {
  if (!drafts_ || !editorEnabled())
    return;
  edits_[selectedID_] = text;
  changed.notify();
}

void ProjectPromptReviewModel::copyPrompt() {
  if (copyEnabled() && services_.copy)
    services_.copy(currentPrompt());
}

void ProjectPromptReviewModel::startSelectedDraft() {
  const AgentProjectDraft* draft = selectedDraft();
  if (opening_ || preparing_ || !draft || selectedOpened() ||
      TextTrimming::isBlank(currentPrompt()))
    return;
  opening_ = true;
  errorMessage_.reset();
  setBusy(true);
  // Copied because another draft can be selected during the launch; finishStart then files the
  // folder under the draft that was started, not the one selected by then.
  const std::string id = draft->id;
  AgentCLIRequest request = AgentHandoffRequest::make(currentPrompt(), draft->title, transcript_,
                                                      noteText_, services_.clock);
  changed.notify();
  std::weak_ptr<ProjectPromptReviewModel*> self = self_;
  AgentHandoffRequest::launch(services_.client, AgentCLIProvider::claude,
                              services_.settings.configuration(AgentCLIProvider::claude), request,
                              [self, id](Outcome<std::string> outcome) {
                                if (auto model = self.lock())
                                  (*model)->finishStart(id, std::move(outcome));
                              });
}

// Recording the folder makes selectedOpened true for this id, which bars a second start; a failure
// records nothing, so the same draft can be tried again.
void ProjectPromptReviewModel::finishStart(const std::string& id, Outcome<std::string> outcome) {
  if (outcome.ok())
    opened_[id] = std::filesystem::path(outcome.value());
  else
    errorMessage_ = ErrorText::of(outcome.error());
  opening_ = false;
  setBusy(false);
  changed.notify();
}

void ProjectPromptReviewModel::showHandoffFolder() {
  auto folder = opened_.find(selectedID_);
  if (folder != opened_.end() && services_.reveal)
    services_.reveal(folder->second);
}

void ProjectPromptReviewModel::manageConnections() {
  if (services_.openURL)
    services_.openURL(manageConnectionsAddress());
}

void ProjectPromptReviewModel::requestReset() {
  if (opening_)
    return;
  confirmReset_ = true;
  changed.notify();
}

void ProjectPromptReviewModel::keepReviewing() {
  confirmReset_ = false;
  changed.notify();
}

// The running state is tested again because an operation may be under way when the user confirms:
// the question is then closed and the drafts stay.
void ProjectPromptReviewModel::discardDrafts() {
  confirmReset_ = false;
  if (!preparing_ && !opening_) {
    drafts_.reset();
    selectedID_.clear();
    edits_.clear();
    errorMessage_.reset();
    opened_.clear();
  }
  changed.notify();
}

} // namespace orv
