#pragma once

#include "base/SettingsStore.h"
#include "base/Signal.h"
#include "common/AgentCLIConfiguration.h"
#include "common/AgentCLIProvider.h"

#include <map>
#include <string>

namespace orv {

// The user's agent tool and the configuration saved for each tool, kept in the settings store
// and written at once on every change. Loading never writes: an unknown provider reads as codex
// and an undecodable map as empty, and the stored values stay until the next change. Used on
// the main thread.
class AgentCLISettings {
public:
  static constexpr const char* providerKey = "agentCLI.provider";
  static constexpr const char* configurationsKey = "agentCLI.configurations";
  // Keys are providers' raw values; a tool has an entry once a configuration for it was saved.
  using Configurations = std::map<std::string, AgentCLIConfiguration>;

  // The shared object over the standard settings store, made on first use.
  static AgentCLISettings& shared();
  explicit AgentCLISettings(SettingsStore& defaults);

  AgentCLIProvider provider() const { return provider_; }
  void setProvider(AgentCLIProvider provider);
  const Configurations& configurations() const { return configurations_; }
  void setConfigurations(Configurations configurations);

  // The saved configuration of `provider`, or one with every default.
  AgentCLIConfiguration configuration(AgentCLIProvider provider) const;
  AgentCLIConfiguration currentConfiguration() const { return configuration(provider_); }
  SettingsStore& defaults() { return defaults_; }

  Signal<> providerChanged;
  Signal<> configurationsChanged;

private:
  SettingsStore& defaults_;
  AgentCLIProvider provider_ = AgentCLIProvider::codex;
  Configurations configurations_;
};

} // namespace orv
