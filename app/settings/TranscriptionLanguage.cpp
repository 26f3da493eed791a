/*
 * Holds the fixed language table and answers searches and label lookups from it. A search folds
 * ASCII case on both sides and looks for a substring, whereas a lookup by code compares exactly,
 * so "EN" finds English in a search but displayName gives "EN" back. A code without an entry is
 * passed through, so a stored value outside the table still has a label.
 */
#include "app/settings/TranscriptionLanguage.h"

#include <algorithm>

namespace orv {
namespace {

// Adds 32 to A through Z only, so 'E' (69) becomes 'e' (101); the bytes of multi-byte UTF-8
// characters pass unchanged.
std::string lowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return text;
}

std::string trimSpacesAndTabs(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  // Empty or blank text ends here; substr would throw if it were given npos as its start.
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The pointer refers into the static table, so it stays valid after the call; null means no entry
// has the code.
const TranscriptionLanguage* entryFor(const std::string& code) {
  for (const auto& language : TranscriptionLanguage::all())
    if (language.code == code)
      return &language;
  return nullptr;
}

} // namespace

const std::vector<TranscriptionLanguage>& TranscriptionLanguage::all() {
  static const std::vector<TranscriptionLanguage> table{
      {"en", "English", "\U0001F1FA\U0001F1F8", std::nullopt},
      {"es", "Spanish", "\U0001F1EA\U0001F1F8", std::nullopt},
      {"fr", "French", "\U0001F1EB\U0001F1F7", std::nullopt},
      {"de", "German", "\U0001F1E9\U0001F1EA", std::nullopt},
      {"it", "Italian", "\U0001F1EE\U0001F1F9", std::nullopt},
      {"ja", "Japanese", "\U0001F1EF\U0001F1F5", std::nullopt},
  };
  return table;
}

std::vector<TranscriptionLanguage> TranscriptionLanguage::filtered(const std::string& search) {
  const std::string needle = trimSpacesAndTabs(lowerAscii(search));
  if (needle.empty())
    return all();
  std::vector<TranscriptionLanguage> out;
  for (const auto& language : all()) {
    // One match is enough: "en" finds English by its code and French by the letters inside its
    // name.
    const bool matches =
        lowerAscii(language.name).find(needle) != std::string::npos ||
        lowerAscii(language.code).find(needle) != std::string::npos ||
        (language.variant && lowerAscii(*language.variant).find(needle) != std::string::npos);
    if (matches)
      out.push_back(language);
  }
  return out;
}

std::string TranscriptionLanguage::displayName(const std::string& code) {
  const auto* entry = entryFor(code);
  return entry ? entry->name : code;
}

std::string TranscriptionLanguage::accessibilityValue(const std::string& code) {
  const auto* entry = entryFor(code);
  if (!entry)
    return code;
  return entry->variant ? entry->name + ", " + *entry->variant : entry->name;
}

} // namespace orv
