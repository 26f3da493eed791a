#include "app/dictation/transcription/TakeVocabulary.h"

#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"
#include "base/Utf8.h"

#include <unicode/uchar.h>

namespace orv {
namespace {

constexpr size_t lineLimit = 399;
constexpr size_t wordLimit = 40;
constexpr std::string_view prefix = "Glossary: ";

bool isLineBreak(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool holdsLineBreak(std::string_view word) {
  bool found = false;
  Utf8::forEach(word, [&](char32_t c) { found = found || isLineBreak(c); });
  return found;
}

// Lower-cased, every Unicode punctuation character (connector, dash, open, close, initial,
// final, other) removed.
std::string withoutPunctuation(std::string_view text) {
  std::string out;
  Utf8::forEach(TextFolding::lowercased(text), [&](char32_t c) {
    if ((U_GET_GC_MASK(UChar32(c)) & U_GC_P_MASK) == 0)
      Utf8::append(out, c);
  });
  return out;
}

std::vector<std::string> splitWords(std::string_view text) {
  std::vector<std::string> words;
  std::string current;
  Utf8::forEach(text, [&](char32_t c) {
    if (CharacterClass::isWhitespace(c)) {
      if (!current.empty())
        words.push_back(std::move(current));
      current.clear();
    } else {
      Utf8::append(current, c);
    }
  });
  if (!current.empty())
    words.push_back(std::move(current));
  return words;
}

} // namespace

TakeVocabulary& TakeVocabulary::shared() {
  static TakeVocabulary vocabulary;
  return vocabulary;
}

std::vector<std::string> TakeVocabulary::words() const {
  std::lock_guard guard(lock_);
  return words_;
}

void TakeVocabulary::setWords(std::vector<std::string> words) {
  std::lock_guard guard(lock_);
  words_ = std::move(words);
}

std::optional<std::string> TakeVocabulary::glossaryLine(const std::vector<std::string>& words) {
  std::vector<std::string_view> accepted;
  std::set<std::string> seen;
  size_t length = prefix.size() + 1; // "Glossary: " and the final "."
  for (const auto& raw : words) {
    if (holdsLineBreak(raw))
      continue;
    std::string_view word = TextTrim::blanks(raw);
    size_t characters = Graphemes::count(word);
    if (word.empty() || characters > wordLimit)
      continue;
    std::string lowered = TextFolding::lowercased(word);
    if (seen.count(lowered))
      continue;
    size_t cost = characters + (accepted.empty() ? 0 : 2);
    if (length + cost > lineLimit)
      break; // later words are not looked at, even short ones
    length += cost;
    accepted.push_back(word);
    seen.insert(std::move(lowered));
  }
  if (accepted.empty())
    return std::nullopt;
  std::string line(prefix);
  for (size_t i = 0; i < accepted.size(); ++i) {
    if (i > 0)
      line += ", ";
    line += accepted[i];
  }
  return line + ".";
}

std::set<std::string> TakeVocabulary::glossaryWords(std::string_view glossaryLine) {
  std::string lowered = TextFolding::lowercased(glossaryLine);
  size_t at = lowered.find("glossary:");
  std::string_view rest = lowered;
  if (at != std::string::npos)
    rest.remove_prefix(at + std::string_view("glossary:").size());
  auto words = splitWords(withoutPunctuation(rest));
  return {words.begin(), words.end()};
}

bool TakeVocabulary::isGlossaryEcho(std::string_view transcript, std::string_view glossaryLine) {
  std::string cleaned = withoutPunctuation(transcript);
  std::string_view text = TextTrim::whitespace(cleaned);
  if (text.empty() || text.starts_with("glossary"))
    return true;
  auto words = splitWords(text);
  if (words.size() >= 8)
    return false;
  auto glossary = glossaryWords(glossaryLine);
  if (glossary.empty())
    return false;
  size_t inGlossary = 0;
  for (const auto& word : words)
    inGlossary += glossary.count(word);
  return inGlossary * 5 >= words.size() * 3; // at least 60 %
}

} // namespace orv
