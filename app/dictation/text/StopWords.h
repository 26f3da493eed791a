#pragma once

#include <string_view>

namespace orv::OnDeviceStyler {

// The stop words of the content-word filter (lower case, without apostrophes, as they come from
// wordTokens).
bool isStopWord(std::string_view word);

} // namespace orv::OnDeviceStyler
