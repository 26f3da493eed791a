#pragma once

#include <string>
#include <string_view>

namespace orv::OnDeviceStyler {

// The text with the answer's capitals for the names both share: a rule-formatted text that
// replaces a rejected answer keeps "Dave" and "PR" where the model wrote them so. Only words
// the text writes all in lower case change.
std::string borrowCasing(std::string_view text, std::string_view answer);

} // namespace orv::OnDeviceStyler
