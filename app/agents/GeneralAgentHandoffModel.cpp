/*
 * Runs one agent handoff, from a task text to an opened folder or an error message. openHandoff
 * builds a request and launches it, then finish takes the outcome and sets either the folder or
 * the error. isOpening_ and handoffDirectory_ gate editing and opening, so a success ends the
 * pane's work while a failure leaves it ready for another try. Listeners learn of state changes
 * through changed.
 */
#include "app/agents/GeneralAgentHandoffModel.h"

#include "app/agents/AgentCLISettings.h"
#include "app/agents/AgentHandoffRequest.h"
#include "base/ErrorText.h"
#include "base/TextTrimming.h"

namespace orv {

// Provider and configuration are read from services_, since the parameter has been moved from by
// then; this relies on services_ being declared before them.
GeneralAgentHandoffModel::GeneralAgentHandoffModel(std::string title, std::string transcript,
                                                   std::string noteText,
                                                   AgentHandoffServices services,
                                                   std::function<void(bool)> operationBusy,
                                                   std::function<void()> dismiss)
    : title_(std::move(title)), transcript_(std::move(transcript)), noteText_(std::move(noteText)),
      services_(std::move(services)), operationBusy_(std::move(operationBusy)),
      dismiss_(std::move(dismiss)), shownProvider_(services_.settings.provider()),
      shownConfiguration_(services_.settings.currentConfiguration()),
      self_(std::make_shared<GeneralAgentHandoffModel*>(this)) {
  providerObserver_ = services_.settings.providerChanged.connect([this] { settingsChanged(); });
  configurationsObserver_ =
      services_.settings.configurationsChanged.connect([this] { settingsChanged(); });
}

// Both observers capture this, so a signal raised after destruction would call into a dead object
// if they stayed connected.
GeneralAgentHandoffModel::~GeneralAgentHandoffModel() {
  services_.settings.providerChanged.disconnect(providerObserver_);
  services_.settings.configurationsChanged.disconnect(configurationsObserver_);
}

bool GeneralAgentHandoffModel::openEnabled() const {
  return !isOpening_ && !handoffDirectory_ && !TextTrimming::isBlank(taskText_);
}

std::string GeneralAgentHandoffModel::openTitle() const {
  if (isOpening_)
    return "Opening\u2026";
  return "Open in " + std::string(displayName(services_.settings.provider()));
}

void GeneralAgentHandoffModel::setTaskText(const std::string& text) {
  if (!editorEnabled())
    return;
  taskText_ = text;
  changed.notify();
}

// A change of the provider, or of its configuration, clears the last error.
void GeneralAgentHandoffModel::settingsChanged() {
  AgentCLIProvider provider = services_.settings.provider();
  AgentCLIConfiguration configuration = services_.settings.currentConfiguration();
  // A signal may arrive with nothing changed for the chosen provider; the comparison then keeps
  // the error on show.
  if (provider != shownProvider_ || !(configuration == shownConfiguration_))
    errorMessage_.reset();
  shownProvider_ = provider;
  shownConfiguration_ = std::move(configuration);
  changed.notify();
}

void GeneralAgentHandoffModel::setBusy(bool busy) {
  if (operationBusy_)
    operationBusy_(busy);
}

void GeneralAgentHandoffModel::openHandoff() {
  if (!openEnabled())
    return;
  // Set before any callback runs, so a listener that calls openHandoff again is turned away by
  // openEnabled.
  isOpening_ = true;
  setBusy(true);
  errorMessage_.reset();
  AgentCLIRequest request =
      AgentHandoffRequest::make(taskText_, title_, transcript_, noteText_, services_.clock);
  const AgentCLIProvider provider = services_.settings.provider();
  const AgentCLIConfiguration configuration = services_.settings.currentConfiguration();
  changed.notify();
  // The launch may finish after the model is destroyed; self_ dies with the model, so lock then
  // yields null.
  std::weak_ptr<GeneralAgentHandoffModel*> self = self_;
  AgentHandoffRequest::launch(services_.client, provider, configuration, request,
                              [self](Outcome<std::string> outcome) {
                                if (auto model = self.lock())
                                  (*model)->finish(std::move(outcome));
                              });
}

void GeneralAgentHandoffModel::finish(Outcome<std::string> outcome) {
  if (outcome.ok())
    handoffDirectory_ = std::filesystem::path(outcome.value());
  else
    errorMessage_ = ErrorText::of(outcome.error());
  // Cleared before the callbacks, so a host told that the work is over can already close the pane.
  isOpening_ = false;
  setBusy(false);
  changed.notify();
}

void GeneralAgentHandoffModel::close() {
  if (!isOpening_ && dismiss_)
    dismiss_();
}

void GeneralAgentHandoffModel::showHandoffFolder() {
  if (handoffDirectory_ && services_.reveal)
    services_.reveal(*handoffDirectory_);
}

} // namespace orv
