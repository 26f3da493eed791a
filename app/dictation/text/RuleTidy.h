#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv::OnDeviceStyler {

// Removes fillers ("um", "uh"), repeats of one to three words ("the the", "I think, I think") and
// the comma after a connector ("and, then").
std::string tidyDisfluencies(std::string_view text);

// The take tidied and with capitals at sentence starts, or nothing when there was nothing to
// tidy or the tidy cannot be shown to have dropped only fillers and repeats (a word, a name or a
// number went missing).
std::optional<std::string> ruleTidy(std::string_view take);

} // namespace orv::OnDeviceStyler
