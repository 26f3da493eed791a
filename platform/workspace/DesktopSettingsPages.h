#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The desktop's own settings pages for the original platform's settings addresses
// ("x-apple.systempreferences:..."): a fixed command line of GNOME's settings program, or none
// for an address without a page here.
std::optional<std::vector<std::string>> desktopSettingsCommand(const std::string& address);

} // namespace orv
