#include "app/dictation/transcription/CustomDictionaryService.h"

#include "base/SettingsStore.h"
#include "base/UnicodeText.h"

#include <algorithm>
#include <unicode/normalizer2.h>

namespace orv {
namespace {
using namespace UnicodeText;

// Equal ignoring case, canonically equivalent forms included.
std::string comparisonKey(const std::string& word) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  std::string folded = foldCase(word);
  if (U_FAILURE(status) || !nfd)
    return folded;
  icu::UnicodeString normal = nfd->normalize(u16(folded), status);
  return U_FAILURE(status) ? folded : u8(normal);
}

} // namespace

std::vector<std::string>
CustomDictionaryService::contextualStrings(const std::vector<std::string>& words) {
  std::vector<std::string> result{productName};
  std::vector<std::string> keys{comparisonKey(productName)};
  for (const auto& word : words) {
    std::string entry = graphemePrefix(trimmedWhitespaceAndNewlines(word), 50);
    if (entry.empty())
      continue;
    std::string key = comparisonKey(entry);
    if (std::find(keys.begin(), keys.end(), key) != keys.end())
      continue;
    result.push_back(entry);
    keys.push_back(key);
    if (result.size() == 100)
      break;
  }
  return result;
}

std::vector<std::string> CustomDictionaryService::storedContextualStrings() {
  return storedContextualStrings(SettingsStore::standard());
}

std::vector<std::string>
CustomDictionaryService::storedContextualStrings(const SettingsStore& defaults) {
  return contextualStrings(
      defaults.stringList("customDictionary").value_or(std::vector<std::string>{}));
}

} // namespace orv
