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
  const auto why = FeatureModule::unavailable(libavModuleName, libavModuleEntry);
  if (why && error)
    *error = *why;
  return !why;
}

} // namespace orv
