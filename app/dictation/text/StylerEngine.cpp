/*
 * Maps each engine to a fixed word and back; a string that differs from both words, even in case,
 * gives nothing.
 */
#include "app/dictation/text/StylerEngine.h"

namespace orv::OnDeviceStyler {

std::string_view engineRawValue(Engine engine) {
  return engine == Engine::onDevice ? "ondevice" : "cloud";
}

std::optional<Engine> engineFromRawValue(std::string_view raw) {
  if (raw == "ondevice")
    return Engine::onDevice;
  if (raw == "cloud")
    return Engine::cloud;
  return std::nullopt;
}

} // namespace orv::OnDeviceStyler
