#include "app/dictation/styler/StylingEngineName.h"

#include "platform/llm/LocalModelClient.h"
#include "platform/llm/LocalModelParameters.h"

namespace orv {

bool StylingEngineName::hasLocalModel(const SettingsStore& settings) {
  // An address the client refuses (not on this machine) counts as none.
  return LocalModelClient::apiBase(LocalModelParameters::fromSettings(settings).address)
      .has_value();
}

} // namespace orv
