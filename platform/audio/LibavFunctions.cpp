#include "platform/audio/LibavFunctions.h"

#include "base/FeatureModule.h"

namespace orv {

const LibavFunctions& libav() {
  // A throwing initialisation leaves it to the next call.
  static const LibavFunctions& table =
      FeatureModule::table<LibavFunctions>(libavModuleName, libavModuleEntry);
  return table;
}

bool libavReady(std::string* error) {
  try {
    libav();
    return true;
  } catch (const FeatureModuleError& failure) {
    if (error)
      *error = failure.userText();
    return false;
  }
}

} // namespace orv
