/*
 * Reduces a bundle identifier and an optional web host to one comparable text, so applications and
 * web sites can share a single key.
 */
#include "app/dictation/destination/DestinationKey.h"

#include "base/UnicodeText.h"
#include "common/BrowserBundleIDs.h"

namespace orv {

const std::set<std::string>& browserBundleIdentifiers() {
  return knownBrowserBundleIDs();
}

bool isBrowserBundleIdentifier(const std::string& bundleIdentifier) {
  return browserBundleIdentifiers().count(bundleIdentifier) > 0;
}

std::optional<std::string> normalizedWebHost(const std::optional<std::string>& host) {
  if (!host || host->empty())
    return std::nullopt;
  std::string lower = UnicodeText::lowercased(*host);
  if (lower.rfind("www.", 0) == 0)
    lower.erase(0, 4);
  if (lower.empty())
    return std::nullopt;
  return lower;
}

std::string destinationKey(const std::optional<std::string>& bundleIdentifier,
                           const std::optional<std::string>& host) {
  const std::string id = bundleIdentifier.value_or("");
  if (isBrowserBundleIdentifier(id))
    if (auto h = normalizedWebHost(host))
      return *h;
  return id;
}

} // namespace orv
