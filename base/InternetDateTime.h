#pragma once

#include <optional>
#include <string_view>

namespace orv {

// An internet date-time ("2026-03-05T14:07:00.250Z", "...+13:00") as seconds since 1970:
// first with fractional seconds, then without. Nothing for anything else, a date alone included.
std::optional<double> parseInternetDateTime(std::string_view text);

} // namespace orv
