#pragma once

#include <optional>
#include <set>
#include <string>

namespace orv {

// The bundle identifiers that count as web browsers (exact, case-sensitive membership).
const std::set<std::string>& browserBundleIdentifiers();
bool isBrowserBundleIdentifier(const std::string& bundleIdentifier);

// Lower-cased host without one leading "www."; none for an absent or empty result.
std::optional<std::string> normalizedWebHost(const std::optional<std::string>& host);

// The one text naming where a take goes: a browser's normalised host when known, else the
// bundle identifier (empty when there is none).
std::string destinationKey(const std::optional<std::string>& bundleIdentifier,
                           const std::optional<std::string>& host);

} // namespace orv
