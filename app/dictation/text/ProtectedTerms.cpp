/*
 * Collects the words of a text that a rewrite has to keep, as a set of normalised keys. Two
 * sources feed the set: capitalised words in mid-sentence, found by looking at the gap before each
 * word, and the words the name tagger reports. Both pass through addKey, which applies the same
 * capital test and exclusions, so a word found twice is stored once.
 */
#include "app/dictation/text/ProtectedTerms.h"

#include "app/dictation/text/StopWords.h"
#include "app/dictation/text/WordTokens.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"

#include <algorithm>

namespace orv::OnDeviceStyler {
namespace {

// Expects a key from termKeyOf, since the lists are lower case and without punctuation. One digit
// of any script excludes the whole key, so "q3" is dropped.
bool isExcluded(std::string_view key) {
  static const std::unordered_set<std::string_view> shortWords = {
      "i",      "im",     "ill",     "ive",  "id", "ok",  "okay", "hi", "hey", "hello", "dear",
      "cheers", "thanks", "regards", "best", "mr", "mrs", "ms",   "dr", "am",  "pm"};
  static const std::unordered_set<std::string_view> fillers = {
      "um", "umm", "uh", "uhh", "er", "erm", "ah", "ahh", "oh", "hmm", "mm", "mmm"};
  if (key.empty() || shortWords.count(key) || fillers.count(key) || isStopWord(key))
    return true;
  for (std::size_t at = 0; at < key.size();) {
    const auto c = static_cast<unsigned char>(key[at]);
    if (c < 0x80) { // the ASCII decimal digits are 0 to 9
      if (c >= '0' && c <= '9')
        return true;
      ++at;
    } else if (CharacterClass::isDecimalDigit(CharacterClass::decode(key, at))) {
      return true;
    }
  }
  return false;
}

// The word's tokens run together; an ASCII word is its letters and digits lower-cased.
std::string termKeyOf(std::string_view word) {
  std::string key;
  const bool ascii = std::all_of(word.begin(), word.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // A shortcut that avoids building tokens: "O'Brien" gives "obrien". Keys are compared with each
  // other, so both branches have to normalise alike.
  if (ascii) {
    key.reserve(word.size());
    for (char c : word)
      if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
        key += c;
      else if (c >= 'A' && c <= 'Z')
        key += static_cast<char>(c - 'A' + 'a');
    return key;
  }
  for (const auto& token : wordTokens(word))
    key += token;
  return key;
}

// The gap between two words holds a sentence end, a colon or a line break.
bool endsSentence(std::string_view gap) {
  for (char c : gap)
    if (c == '.' || c == '?' || c == '!' || c == ':' || c == '\n')
      return true;
  return false;
}

void addKey(std::string_view word, std::unordered_set<std::string>& terms) {
  // Applies to tagged names too: one written in lower case is not protected.
  if (!CharacterClass::isUppercase(Graphemes::prefix(word, 1)))
    return;
  std::string key = termKeyOf(word);
  if (!isExcluded(key))
    terms.insert(std::move(key));
}

} // namespace

std::unordered_set<std::string> protectedTerms(std::string_view text) {
  return protectedTerms(text, NameTagger::shared());
}

std::unordered_set<std::string> protectedTerms(std::string_view text, const NameTagger& tagger) {
  std::unordered_set<std::string> terms;
  std::size_t previousEnd = 0;
  bool first = true;
  for (const TextRange& word : letterNumberRuns(text)) {
    // The gap runs from the end of the previous word, so `previousEnd` must move on for every
    // word, including those that are skipped.
    auto gap = text.substr(previousEnd, word.begin - previousEnd);
    previousEnd = word.end;
    // The first word, and a word that starts a sentence, a line or a list item, say nothing.
    bool startsSomething = first || endsSentence(gap) || gap.find("->") != std::string_view::npos;
    first = false;
    if (!startsSomething)
      addKey(text.substr(word.begin, word.length()), terms);
  }
  // Lets in names the position rule passed over, such as one that opens a sentence.
  for (const auto& name : tagger.names(text))
    addKey(text.substr(name.range.begin, name.range.length()), terms);
  return terms;
}

} // namespace orv::OnDeviceStyler
