/*
 * Turns a transcript into a ranked list of possibly misspelt words. findings cuts the text into
 * sentences and those into words, then folds case and accents to get a key under which spellings
 * are ignored and counted together. The words that remain go to the spell checker as written, and
 * the flagged ones collect in a map by key. Suggestions, sorting and the limit come last, once the
 * counts are final.
 */
#include "app/dictation/corrections/TranscriptReview.h"

#include "base/UnicodeText.h"

#include <algorithm>
#include <map>
#include <set>
#include <unicode/uchar.h>

namespace orv::TranscriptReview {
namespace {

namespace T = UnicodeText;

// Combining marks count so that a decomposed accent does not split its word. Of the apostrophes
// only the ASCII one counts; a typographic one ends the word.
bool isWordChar(UChar32 c) {
  int8_t type = u_charType(c);
  return u_isalpha(c) || type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK ||
         type == U_ENCLOSING_MARK || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE ||
         c == '\'';
}

bool hasNumber(const icu::UnicodeString& s) {
  for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1))
    if (u_getIntPropertyValue(s.char32At(i), UCHAR_NUMERIC_TYPE) != U_NT_NONE)
      return true;
  return false;
}

std::vector<icu::UnicodeString> sentencesOf(const icu::UnicodeString& text) {
  std::vector<icu::UnicodeString> out;
  int32_t start = 0;
  // Runs one step past the last character so that text without a closing mark still yields its
  // sentence. A full stop inside a number also cuts: "3.5" gives "3" and "5".
  for (int32_t i = 0; i <= text.length(); ++i) {
    bool end = i == text.length();
    UChar c = end ? 0 : text.charAt(i);
    if (end || c == '.' || c == '!' || c == '?' || c == '\n') {
      if (i > start)
        out.push_back(T::substring(text, start, i));
      start = i + 1;
    }
  }
  return out;
}

std::vector<icu::UnicodeString> wordsOf(const icu::UnicodeString& sentence) {
  std::vector<icu::UnicodeString> out;
  int32_t i = 0;
  while (i < sentence.length()) {
    if (!isWordChar(sentence.char32At(i))) {
      i = sentence.moveIndex32(i, 1);
      continue;
    }
    int32_t start = i;
    while (i < sentence.length() && isWordChar(sentence.char32At(i)))
      i = sentence.moveIndex32(i, 1);
    int32_t a = start, b = i;
    // Strips quoting from both ends but keeps inner apostrophes: 'quoted' becomes quoted, don't
    // stays whole, and a run of bare apostrophes becomes empty and is dropped.
    while (a < b && sentence.charAt(a) == '\'')
      ++a;
    while (b > a && sentence.charAt(b - 1) == '\'')
      --b;
    if (b > a)
      out.push_back(T::substring(sentence, a, b));
  }
  return out;
}

} // namespace

// Entries must be written in folded form, because findings compares them with folded keys without
// folding them first.
const std::vector<std::string>& ignoredWords() {
  static const std::vector<std::string> words{
      "gst",   "nz",       "ok",       "okay",  "um",      "uh",     "yeah", "gonna", "wanna",
      "kinda", "orvindle", "whatsapp", "gmail", "outlook", "iphone", "ipad", "macos", "ios"};
  return words;
}

std::vector<Finding> findings(const std::string& text, const std::vector<std::string>& customWords,
                              const std::vector<PersonalCorrections::Rule>& corrections,
                              size_t limit, SpellChecker& checker) {
  if (text.empty())
    return {};
  std::set<std::string> ignored(ignoredWords().begin(), ignoredWords().end());
  // An entry of several words matches nothing here, since the keys it is compared with are single
  // words.
  for (const auto& w : customWords)
    ignored.insert(T::foldCaseAndDiacritics(w));
  for (const auto& r : corrections) {
    ignored.insert(T::foldCaseAndDiacritics(r.source));
    ignored.insert(T::foldCaseAndDiacritics(r.target));
  }

  struct Entry {
    std::string word, context;
    int count = 0;
  };
  std::map<std::string, Entry> byKey;
  for (const auto& sentence : sentencesOf(T::u16(text))) {
    for (const auto& word16 : wordsOf(sentence)) {
      std::string word = T::u8(word16);
      std::string key = T::foldCaseAndDiacritics(word);
      if (T::graphemeCount(key) < 4 || ignored.count(key) || hasNumber(T::u16(key)))
        continue;
      // The checker gets the word as written, not the key, because case can decide: a dictionary
      // with "Paris" may still reject "paris".
      if (!checker.isMisspelled(word))
        continue;
      Entry& e = byKey[key];
      if (e.count++ == 0) {
        e.word = word;
        e.context = T::trimmedWhitespaceAndNewlines(T::u8(sentence));
      }
    }
  }

  std::vector<Finding> out;
  for (auto& [key, e] : byKey) {
    std::optional<std::string> suggestion;
    auto guesses = checker.guesses(e.word, checker.language());
    // Just the first guess is considered. If it differs from the word in case or accents alone,
    // there is no suggestion.
    if (!guesses.empty() && T::foldCaseAndDiacritics(guesses.front()) != key)
      suggestion = guesses.front();
    out.push_back({e.word, e.context, e.count, suggestion});
  }
  // Different keys imply different words, so the tie-break leaves no two findings equal and the
  // order is repeatable.
  std::sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) {
    return a.count != b.count ? a.count > b.count : a.word < b.word;
  });
  if (out.size() > limit)
    out.resize(limit);
  return out;
}

} // namespace orv::TranscriptReview
