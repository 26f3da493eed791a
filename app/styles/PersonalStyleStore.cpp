#include "app/styles/PersonalStyleStore.h"

#include "base/TextFolding.h"
#include "base/UnicodeText.h"

namespace orv {

PersonalStyleStore& PersonalStyleStore::shared() {
  static PersonalStyleStore store(SettingsStore::standard());
  return store;
}

PersonalStyleStore::PersonalStyleStore(SettingsStore& defaults) : defaults_(defaults) {}

std::string PersonalStyleStore::appKey(const std::optional<NoteSourceContext>& source) {
  if (!source)
    return "unknown";
  if (source->host && !source->host->empty()) {
    std::string host = TextFolding::lowercased(*source->host);
    return host.starts_with("www.") ? host.substr(4) : host;
  }
  if (source->bundleIdentifier && !source->bundleIdentifier->empty())
    return *source->bundleIdentifier;
  std::string name =
      TextFolding::lowercased(UnicodeText::trimmedWhitespaceAndNewlines(source->appName));
  return name.empty() ? "unknown" : name;
}

std::vector<StyleExample> PersonalStyleStore::examples(const std::string&, size_t) const {
  return {};
}

bool PersonalStyleStore::isEnabled() const {
  return defaults_.boolean(enabledKey).value_or(true);
}

std::optional<std::string> PersonalStyleStore::voiceProfile() const {
  return std::nullopt;
}

std::string PersonalStyleStore::voiceSummary(const std::string& appKey) const {
  if (auto profile = voiceProfile())
    return UnicodeText::graphemePrefix(*profile, voiceLength);
  return {};
}

} // namespace orv
