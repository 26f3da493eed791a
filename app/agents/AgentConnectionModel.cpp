/*
 * Works out the connection page's texts, symbols and setup line on demand from the chosen
 * provider, the mode and the notes connection, and reports changes through one `changed` signal.
 * The constructor subscribes to the settings and the connection and the destructor unsubscribes,
 * so both must outlive the model. A choice of provider travels through the settings and comes back
 * by their signal, and only there is the shown provider updated and the copied mark dropped.
 */
#include "app/agents/AgentConnectionModel.h"

namespace orv {

AgentConnectionModel::AgentConnectionModel(AgentCLISettings& settings,
                                           AgentNotesConnection& notesConnection)
    : settings_(settings), notesConnection_(notesConnection), shownProvider_(settings.provider()) {
  providerObserver_ = settings_.providerChanged.connect([this] {
    // A notice that leaves the provider as it was is ignored, so the copied mark survives it.
    if (settings_.provider() == shownProvider_)
      return;
    shownProvider_ = settings_.provider();
    copiedConnection_ = false; // a copy was of another agent's command
    changed.notify();
  });
  enabledObserver_ =
      notesConnection_.isEnabledValue().changed.connect([this] { changed.notify(); });
  statusObserver_ = notesConnection_.statusValue().changed.connect([this] { changed.notify(); });
}

// The callbacks capture `this`; one left connected would call into a destroyed model.
AgentConnectionModel::~AgentConnectionModel() {
  settings_.providerChanged.disconnect(providerObserver_);
  notesConnection_.isEnabledValue().changed.disconnect(enabledObserver_);
  notesConnection_.statusValue().changed.disconnect(statusObserver_);
}

const std::vector<AgentConnectionModel::ProviderLook>& AgentConnectionModel::providers() {
  static const std::vector<ProviderLook> all = {
      {AgentCLIProvider::codex, "Codex", "ServiceIconCodex",
       "chevron.left.forwardslash.chevron.right"},
      {AgentCLIProvider::claude, "Claude Code", "ServiceIconClaudeCode", "sparkles"},
      {AgentCLIProvider::gemini, "Gemini CLI", "ServiceIconGemini", "sparkle"},
      {AgentCLIProvider::custom, "Custom CLI", std::nullopt, "terminal"}};
  return all;
}

// A value missing from the table gets the first entry, codex, so the reference is valid for any
// input; the table itself lives until the program ends.
const AgentConnectionModel::ProviderLook& AgentConnectionModel::look(AgentCLIProvider provider) {
  for (const auto& entry : providers())
    if (entry.provider == provider)
      return entry;
  return providers().front();
}

std::string AgentConnectionModel::providerName() const {
  return look(provider()).displayName;
}

std::string AgentConnectionModel::setupCommand() const {
  std::string registration = notesConnection_.registrationCommand();
  // The registration line is the one for claude, and what follows its first " -- " is the relay's
  // quoted path with its arguments. "claude mcp add … orvindle -- '/usr/bin/tarnwick' --notes-mcp
  // '…'" leaves "'/usr/bin/tarnwick' --notes-mcp '…'"; the 4 skips the separator. It stands before
  // the paths, so a path that contains " -- " itself does not move the cut.
  auto separator = registration.find(" -- ");
  std::string serverLine =
      separator == std::string::npos ? registration : registration.substr(separator + 4);
  switch (provider()) {
  case AgentCLIProvider::codex:
    return "codex mcp add orvindle -- " + serverLine;
  case AgentCLIProvider::claude:
    return registration;
  case AgentCLIProvider::gemini:
    return "gemini mcp add orvindle " + serverLine;
  case AgentCLIProvider::custom:
    return serverLine;
  }
  return registration;
}

std::string AgentConnectionModel::step1Title() const {
  return mode_ == AgentConnectMode::mcp ? "Add Orvindle to " + providerName()
                                        : "Run the setup in Terminal";
}

std::string AgentConnectionModel::step1Description() const {
  if (mode_ == AgentConnectMode::cli)
    return "Copy the line, open Terminal and run it. That registers Orvindle as an MCP server "
           "for " +
           providerName() + " on this computer.";
  if (provider() == AgentCLIProvider::custom)
    return "Copy the server line and register it with your CLI's own MCP command. Copying it does "
           "not grant access on its own.";
  return "Copy the setup line and paste it into " + providerName() +
         ", asking it to run the command. Copying it does not grant access on its own.";
}

std::string AgentConnectionModel::step2Description() const {
  return "Read-only search over your latest notes, while Orvindle stays open and signed in on "
         "this computer. Restart " +
         providerName() + ", check /mcp, and you are set. Revoke it here any time.";
}

std::string AgentConnectionModel::footerNote() const {
  if (mode_ == AgentConnectMode::cli)
    return "Your notes stay on this computer. The agent reads them locally over a revocable "
           "connection, and Orvindle never uploads them for this.";
  return "Living in " + providerName() +
         " all day? Switch to CLI and run the setup in Terminal yourself. Either way your notes "
         "stay on this computer and the agent reads them locally.";
}

// While access is off the button carries the agent's own symbol, for example "sparkles" for
// claude.
std::string AgentConnectionModel::accessButtonSymbol() const {
  return isEnabled() ? "lock" : look(provider()).symbolName;
}

void AgentConnectionModel::selectProvider(AgentCLIProvider provider) {
  settings_.setProvider(provider); // its change notice resets the copied state
}

void AgentConnectionModel::selectMode(AgentConnectMode mode) {
  if (mode_ == mode)
    return;
  mode_ = mode;
  changed.notify();
}

void AgentConnectionModel::setShowSetupCommand(bool show) {
  showSetupCommand_ = show;
  changed.notify();
}

void AgentConnectionModel::setPanelWidth(double width) {
  // A layout pass that reports the same width again sets off no further change.
  if (panelWidth_ == width)
    return;
  panelWidth_ = width;
  changed.notify();
}

// The mark follows the answer of `copy`, so a failed copy also clears an earlier "Copied".
void AgentConnectionModel::copySetupCommand(const std::function<bool(const std::string&)>& copy) {
  setCopied(copy(setupCommand()));
}

// Enabling finishes later, when the listener is ready, or fails with a status text; the page
// learns of either through the observers, not from this call.
void AgentConnectionModel::toggleAccess() {
  if (isEnabled())
    notesConnection_.disable();
  else
    notesConnection_.enable();
  setCopied(false);
}

void AgentConnectionModel::setCopied(bool copied) {
  copiedConnection_ = copied;
  changed.notify();
}

} // namespace orv
