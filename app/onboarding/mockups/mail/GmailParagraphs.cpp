/*
 * Splits the text twice, by line and then by space, and copies each word into its own string so
 * the result doesn't depend on the typed text's storage.
 */
#include "app/onboarding/mockups/mail/GmailParagraphs.h"

#include "base/TextPieces.h"

namespace orv {

std::vector<std::vector<std::string>> paragraphs(std::string_view typed) {
  std::vector<std::vector<std::string>> result;
  for (std::string_view line : TextPieces::nonEmpty(typed, '\n')) {
    std::vector<std::string> words;
    for (std::string_view word : TextPieces::nonEmpty(line, ' '))
      words.emplace_back(word);
    if (!words.empty())
      result.push_back(std::move(words));
  }
  return result;
}

} // namespace orv
