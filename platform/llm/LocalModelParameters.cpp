/*
 * Fills the address and model from the settings, while both timeouts keep their defaults from the
 * struct.
 */
#include "platform/llm/LocalModelParameters.h"

#include "base/SettingsStore.h"

namespace orv {

LocalModelParameters LocalModelParameters::fromSettings(const SettingsStore& settings) {
  LocalModelParameters p;
  p.address = settings.string(addressKey).value_or("");
  p.model = settings.string(modelKey).value_or("");
  return p;
}

} // namespace orv
