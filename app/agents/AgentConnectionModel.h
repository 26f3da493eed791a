#pragma once

#include "app/agents/AgentCLISettings.h"
#include "app/agents/AgentConnectMode.h"
#include "app/agents/AgentNotesConnection.h"
#include "base/Signal.h"

#include <functional>
#include <string>
#include <vector>

namespace orv {

// The state and texts of the agent connection page, free of any toolkit: the chosen agent (the
// shared settings' provider), the connection method, the setup command and whether its last
// copy succeeded, and the notes bridge's state. Main thread only.
class AgentConnectionModel {
public:
  static constexpr double narrowWidth = 560;

  struct ProviderLook {
    AgentCLIProvider provider;
    std::string displayName;
    std::optional<std::string> assetName;
    std::string symbolName;
  };

  AgentConnectionModel(AgentCLISettings& settings, AgentNotesConnection& notesConnection);
  ~AgentConnectionModel();
  AgentConnectionModel(const AgentConnectionModel&) = delete;
  AgentConnectionModel& operator=(const AgentConnectionModel&) = delete;

  static const std::vector<ProviderLook>& providers();
  static const ProviderLook& look(AgentCLIProvider provider);

  AgentCLIProvider provider() const { return settings_.provider(); }
  AgentConnectMode mode() const { return mode_; }
  bool copiedConnection() const { return copiedConnection_; }
  bool showSetupCommand() const { return showSetupCommand_; }
  double panelWidth() const { return panelWidth_; }
  bool isEnabled() const { return notesConnection_.isEnabled(); }
  const std::string& status() const { return notesConnection_.status(); }
  // Below 560 points the page stacks its rows; 0 (not measured yet) counts as wide.
  bool isNarrow() const { return panelWidth_ > 0 && panelWidth_ < narrowWidth; }

  std::string setupCommand() const;
  std::string step1Title() const;
  std::string step1Description() const;
  std::string step2Title() const { return "Turn on notes access"; }
  std::string step2Description() const;
  std::string footerNote() const;
  std::string copyButtonTitle() const {
    return copiedConnection_ ? "Copied" : "Copy setup command";
  }
  std::string accessButtonTitle() const {
    return isEnabled() ? "Revoke access" : "Enable notes access";
  }
  std::string accessButtonSymbol() const;
  std::string badgeSymbol() const { return isEnabled() ? "checkmark.shield.fill" : "lock"; }
  std::string badgeAccessibilityLabel() const { return "Notes access: " + status(); }

  void selectProvider(AgentCLIProvider provider);
  void selectMode(AgentConnectMode mode);
  void setShowSetupCommand(bool show);
  void setPanelWidth(double width);
  // Copies the setup command with `copy` (which answers whether the pasteboard took it).
  void copySetupCommand(const std::function<bool(const std::string&)>& copy);
  // Step 2's button: enable, or revoke while access is on.
  void toggleAccess();

  // After every change of what the page shows.
  Signal<> changed;

private:
  std::string providerName() const;
  void setCopied(bool copied);

  AgentCLISettings& settings_;
  AgentNotesConnection& notesConnection_;
  AgentConnectMode mode_ = AgentConnectMode::mcp;
  bool copiedConnection_ = false;
  bool showSetupCommand_ = false;
  double panelWidth_ = 0;
  AgentCLIProvider shownProvider_;
  Signal<>::Connection providerObserver_ = 0;
  Signal<>::Connection enabledObserver_ = 0;
  Signal<>::Connection statusObserver_ = 0;
};

} // namespace orv
