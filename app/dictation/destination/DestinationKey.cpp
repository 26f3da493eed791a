#include "app/dictation/destination/DestinationKey.h"

#include "base/UnicodeText.h"

namespace orv {

const std::set<std::string>& browserBundleIdentifiers() {
  static const std::set<std::string> ids{"com.google.Chrome",
                                         "com.google.Chrome.beta",
                                         "com.google.Chrome.canary",
                                         "com.apple.Safari",
                                         "com.apple.SafariTechnologyPreview",
                                         "com.microsoft.edgemac",
                                         "com.brave.Browser",
                                         "company.thebrowser.Browser",
                                         "company.thebrowser.dia",
                                         "org.mozilla.firefox",
                                         "com.operasoftware.Opera",
                                         "com.vivaldi.Vivaldi"};
  return ids;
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
