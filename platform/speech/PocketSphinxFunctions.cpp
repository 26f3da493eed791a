#include "platform/speech/PocketSphinxFunctions.h"

#include "base/FeatureModule.h"

namespace orv {

const PocketSphinxFunctions& pocketSphinx() {
  // A throwing initialisation leaves it to the next call.
  static const PocketSphinxFunctions& table =
      FeatureModule::table<PocketSphinxFunctions>(pocketSphinxModuleName, pocketSphinxModuleEntry);
  return table;
}

bool pocketSphinxReady(std::string* error) {
  const auto why = FeatureModule::unavailable(pocketSphinxModuleName, pocketSphinxModuleEntry);
  if (why && error)
    *error = *why;
  return !why;
}

} // namespace orv
