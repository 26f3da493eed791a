#pragma once

#include "app/integrations/IntegrationEnvironment.h"
#include "app/integrations/ObservableIntegrationPlugin.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// Hands notes and drafted messages to WhatsApp: connecting only records that the user wants the
// hand-off and looks for an installed WhatsApp desktop client, which the description names, or
// else the web address it falls back to. No credentials, no network. Main thread only.
class WhatsAppPlugin final : public ObservableIntegrationPlugin {
public:
  static constexpr const char* connectedKey = "whatsapp_handoff_connected";
  // The user-defaults key of the WhatsApp Web address the description names.
  static constexpr const char* webAddressKey = "whatsappWebAddress";
  static constexpr const char* defaultWebAddress = "https://web.whatsapp.com";
  // The identifiers of the desktop clients, in the order they are looked for.
  static constexpr const char* desktopIdentifiers[] = {"net.whatsapp.WhatsApp", "desktop.WhatsApp"};

  WhatsAppPlugin();
  explicit WhatsAppPlugin(IntegrationEnvironment environment);

  std::string id() const override { return "whatsapp"; }
  std::string displayName() const override { return "WhatsApp"; }
  std::string iconName() const override { return "bubble.left.fill"; }
  IntegrationCategory category() const override { return IntegrationCategory::messaging; }
  // Computed from desktopAppURL at every read.
  std::string description() const override;
  IntegrationConnectMode connectMode() const override {
    return IntegrationConnectMode::automatic();
  }
  std::vector<std::string> benefits() const override;
  std::vector<OutputType> supportedOutputTypes() const override;

  // The desktop file of the first installed client, by the identifiers' order.
  std::optional<std::filesystem::path> detectDesktopApp() const;
  // Never fails; looks for the desktop client again.
  void connect(Completion done) override;
  void disconnect(Completion done) override;

  // Looked for at the first read, not at the start: reading every desktop file takes a while.
  const std::optional<std::filesystem::path>& desktopAppURL() const;
  Signal<> desktopAppURLChanged;

private:
  void setDesktopAppURL(std::optional<std::filesystem::path> url);
  void complete(Completion done);

  IntegrationEnvironment env_;
  mutable std::optional<std::filesystem::path> desktopAppURL_;
  mutable bool desktopAppLookedFor_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace orv
