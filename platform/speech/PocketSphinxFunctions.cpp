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
  try {
    pocketSphinx();
    return true;
  } catch (const FeatureModuleError& failure) {
    if (error)
      *error = failure.userText();
    return false;
  }
}

} // namespace orv
