#pragma once

#include <string>
#include <vector>

namespace orv {

class SettingsStore;

// The user's custom words as recognition hints. Every consumer (dictation, meeting tracks, the
// enhancement request) reads them through these two operations, so a word saved on the custom
// dictionary page reaches the next take at once.
class CustomDictionaryService {
public:
  static constexpr const char* productName = "Orvindle";

  // The product name first, then each word trimmed and cut to 50 characters; empties and words
  // equal ignoring case (and Unicode form) to an earlier one dropped; at most 100 entries.
  static std::vector<std::string> contextualStrings(const std::vector<std::string>& words);
  // The hints of the list stored under "customDictionary" (absent or not a list: none).
  static std::vector<std::string> storedContextualStrings();
  static std::vector<std::string> storedContextualStrings(const SettingsStore& defaults);
};

} // namespace orv
