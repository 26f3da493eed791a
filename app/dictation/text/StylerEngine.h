#pragma once

#include <optional>
#include <string_view>

namespace orv::OnDeviceStyler {

// Who produced a draft.
enum class Engine { onDevice, cloud };

std::string_view engineRawValue(Engine engine); // "ondevice", "cloud"
std::optional<Engine> engineFromRawValue(std::string_view raw);

} // namespace orv::OnDeviceStyler
