/*
 * Maps lower-cased words to the answer's capitalised spelling, then puts that spelling over the
 * same lower-case words of the text. A word enters the map when its token form is both a protected
 * term of the answer and a token of the text.
 */
#include "app/dictation/text/BorrowCasing.h"

#include "app/dictation/text/ProtectedTerms.h"
#include "app/dictation/text/StylerPatterns.h"
#include "app/dictation/text/WordTokens.h"
#include "base/TextFolding.h"
#include "base/TextReplacement.h"

#include <unordered_map>
#include <unordered_set>

namespace orv::OnDeviceStyler {
namespace {

// Lower case with a straight apostrophe.
std::string keyOf(std::string_view word) {
  std::string key = TextFolding::lowercased(word);
  // The curly apostrophe takes three bytes in UTF-8, hence the length of 3.
  for (std::size_t at = 0; (at = key.find("\u2019", at)) != std::string::npos;)
    key.replace(at, 3, "'");
  return key;
}

std::string tokenForm(std::string_view word) {
  std::string form;
  for (const auto& token : wordTokens(word))
    form += token;
  return form;
}

} // namespace

std::string borrowCasing(std::string_view text, std::string_view answer) {
  const auto said = wordTokens(text);
  const std::unordered_set<std::string> inText(said.begin(), said.end());
  const auto names = protectedTerms(answer);
  std::unordered_map<std::string, std::string> spelling;
  for (const auto& m : StylerPatterns::word().findAll(answer)) {
    const std::string_view word = m.matched(answer);
    const std::string form = tokenForm(word);
    // A name spelled in several ways in the answer keeps its last capitalised spelling, since
    // later entries overwrite earlier ones.
    if (names.count(form) && inText.count(form) && TextFolding::lowercased(word) != word)
      spelling[keyOf(word)] = std::string(word);
  }
  if (spelling.empty())
    return std::string(text);
  std::vector<TextReplacement> replacements;
  for (const auto& m : StylerPatterns::word().findAll(text)) {
    const std::string_view word = m.matched(text);
    if (keyOf(word) != word)
      continue; // written with a capital (or a curly apostrophe): the speaker's own form
    if (auto it = spelling.find(std::string(word)); it != spelling.end())
      replacements.push_back({m.range, it->second});
  }
  // The ranges are offsets into the unchanged text, so they are collected first and applied
  // together.
  return TextReplacement::applyAll(text, std::move(replacements));
}

} // namespace orv::OnDeviceStyler
