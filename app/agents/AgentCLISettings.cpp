/*
 * Keeps the chosen agent provider and a configuration for each provider in memory, backed by a
 * settings store. The store is read once, on construction; each setter changes memory, notifies
 * listeners and then writes.
 */
#include "app/agents/AgentCLISettings.h"

#include "base/StrictJson.h"

namespace orv {

namespace {

// Missing bytes, broken JSON or anything but an object gives an empty map.
AgentCLISettings::Configurations loadConfigurations(const SettingsStore& store) {
  auto bytes = store.bytes(AgentCLISettings::configurationsKey);
  if (!bytes)
    return {};
  auto parsed = parseJson(
      std::string_view(reinterpret_cast<const char*>(bytes->data.data()), bytes->data.size()));
  if (!parsed || !parsed->is_object())
    return {};
  AgentCLISettings::Configurations out;
  for (const auto& [key, value] : parsed->items()) {
    auto configuration = decodeJsonValue<AgentCLIConfiguration>(value);
    if (!configuration)
      return {}; // one bad entry drops the whole map
    out.emplace(key, std::move(*configuration));
  }
  return out;
}

} // namespace

AgentCLISettings& AgentCLISettings::shared() {
  static AgentCLISettings settings(SettingsStore::standard());
  return settings;
}

// The store is kept by reference and must outlive this object. A stored name that is not
// recognised falls back to codex.
AgentCLISettings::AgentCLISettings(SettingsStore& defaults) : defaults_(defaults) {
  if (auto stored = defaults_.string(providerKey))
    provider_ = agentCLIProvider(*stored).value_or(AgentCLIProvider::codex);
  configurations_ = loadConfigurations(defaults_);
}

// Listeners run before the store is written, so they must read the new value from this object.
void AgentCLISettings::setProvider(AgentCLIProvider provider) {
  provider_ = provider;
  providerChanged.notify();
  defaults_.set(providerKey, std::string(rawValue(provider)));
}

void AgentCLISettings::setConfigurations(Configurations configurations) {
  configurations_ = std::move(configurations);
  configurationsChanged.notify();
  try {
    nlohmann::json map = nlohmann::json::object();
    for (const auto& [key, configuration] : configurations_)
      map[key] = toJson(configuration);
    // The whole text is built before the store is touched, so a failed encoding leaves the earlier
    // entry in place.
    std::string text = map.dump();
    defaults_.set(configurationsKey, SettingsStore::Bytes{{text.begin(), text.end()}});
  } catch (const EncodeError&) {
    // Nothing is stored; the new map stays in memory.
  }
}

// Returns a copy; a provider without an entry gets the default configuration.
AgentCLIConfiguration AgentCLISettings::configuration(AgentCLIProvider provider) const {
  auto it = configurations_.find(std::string(rawValue(provider)));
  return it == configurations_.end() ? AgentCLIConfiguration() : it->second;
}

} // namespace orv
