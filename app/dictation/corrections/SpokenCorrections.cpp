/*
 * Resolves spoken correction markers one at a time, starting with the first in the text. A scratch
 * phrase removes the sentence before it, a restart phrase after the marker starts a new sentence,
 * and otherwise the words after the marker replace matching words before it. The rewritten text is
 * searched again for a limited number of rounds, then spacing and punctuation are tidied. Regex
 * ranges count UTF-8 bytes while token ranges count UTF-16 units, so each round converts between
 * the two.
 */
#include "app/dictation/corrections/SpokenCorrections.h"

#include "base/IcuRegex.h"
#include "base/UnicodeText.h"

#include <algorithm>
#include <set>
#include <unicode/uchar.h>

namespace orv {
namespace SpokenCorrections {
namespace {

namespace T = UnicodeText;
// Bounds the rewriting rounds: each resolves one marker, so a thirteenth stays in the text.
constexpr int maxMarkers = 12;

// Apostrophes and colons count as word characters, which keeps "don't" and "3:30" whole. The
// numeric type test also admits characters such as "½".
bool isTokenChar(UChar32 c) {
  return u_isalpha(c) || u_charType(c) == U_NON_SPACING_MARK ||
         u_charType(c) == U_COMBINING_SPACING_MARK || u_charType(c) == U_ENCLOSING_MARK ||
         u_isdigit(c) || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE || c == '\'' ||
         c == 0x2019 || c == ':';
}

bool isSpaceOrTab(UChar32 c) {
  return c == ' ' || c == '\t';
}
bool isSentenceEnd(UChar32 c) {
  return c == '.' || c == '!' || c == '?';
}

// The test is a plain function pointer, so a lambda passed here cannot capture anything.
icu::UnicodeString trimmed(const icu::UnicodeString& s, bool (*drop)(UChar32)) {
  int32_t start = 0, end = s.length();
  while (start < end && drop(s.char32At(start)))
    start = s.moveIndex32(start, 1);
  while (end > start && drop(s.char32At(s.moveIndex32(end, -1))))
    end = s.moveIndex32(end, -1);
  return T::substring(s, start, end);
}

icu::UnicodeString capitalizedIfLower(const icu::UnicodeString& s) {
  if (s.isEmpty())
    return s;
  UChar32 first = s.char32At(0);
  if (!u_islower(first))
    return s;
  icu::UnicodeString out;
  out.append(u_toupper(first));
  // The count reaches past the end of the string; ICU pins it to what is left.
  out.append(s, U16_LENGTH(first), s.length());
  return out;
}

// Unlike capitalizedIfLower, this uses the full case mapping, which can lengthen the text: "ß"
// becomes "SS". The root locale keeps "i" to "I" whatever the user's language.
icu::UnicodeString capitalized(const icu::UnicodeString& s) {
  if (s.isEmpty())
    return s;
  UChar32 first = s.char32At(0);
  icu::UnicodeString head;
  head.append(first);
  head.toUpper(icu::Locale::getRoot());
  return head + T::substring(s, U16_LENGTH(first));
}

icu::UnicodeString lower(const icu::UnicodeString& s) {
  icu::UnicodeString copy = s;
  return copy.toLower(icu::Locale::getRoot());
}

// Lowercases, drops commas and joins the words with single spaces, so a spoken "Scratch,  that"
// equals the listed "scratch that".
std::string normalizedMarker(const icu::UnicodeString& group) {
  icu::UnicodeString text = lower(group);
  text.findAndReplace(u",", u"");
  std::string out;
  for (const auto& word : [&] {
         std::vector<std::string> words;
         std::string current;
         for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
           UChar32 c = text.char32At(i);
           if (u_isUWhiteSpace(c)) {
             if (!current.empty())
               words.push_back(current);
             current.clear();
           } else {
             current += T::u8(icu::UnicodeString(c));
           }
         }
         if (!current.empty())
           words.push_back(current);
         return words;
       }()) {
    if (!out.empty())
      out += ' ';
    out += word;
  }
  return out;
}

// 0 gives days, 1 times of day, any other value months. Words such as "today" count as days, so
// they can replace a weekday.
const std::set<std::string>& wordSet(int which) {
  static const std::set<std::string> days{"monday",   "tuesday",  "wednesday", "thursday",
                                          "friday",   "saturday", "sunday",    "today",
                                          "tomorrow", "tonight",  "yesterday"};
  static const std::set<std::string> timesOfDay{"morning", "afternoon", "evening", "night", "arvo"};
  static const std::set<std::string> months{"january",   "february", "march",    "april",
                                            "may",       "june",     "july",     "august",
                                            "september", "october",  "november", "december"};
  return which == 0 ? days : which == 1 ? timesOfDay : months;
}

} // namespace

const std::vector<std::string>& replacePhrases() {
  static const std::vector<std::string> list{
      "actually no wait", "no wait actually", "wait actually", "no actually", "actually no",
      "no sorry",         "sorry no",         "no wait",       "wait no",     "sorry i mean",
      "sorry i meant",    "no i mean",        "no i meant",    "or rather"};
  return list;
}

// Compared with the result of normalizedMarker, so entries must be lower case, with single spaces
// and no commas.
const std::vector<std::string>& scratchPhrases() {
  static const std::vector<std::string> list{"scratch that", "delete that", "forget that",
                                             "strike that", "ignore that"};
  return list;
}

// The trailing space makes each prefix end at a word: "just go" matches "just ", but "justice"
// does not.
const std::vector<std::string>& restartPrefixes() {
  static const std::vector<std::string> list{"don't ", "do not ", "dont ", "just ", "instead "};
  return list;
}

std::vector<std::string> sortLongestFirst(std::vector<std::string> phrases) {
  std::stable_sort(phrases.begin(), phrases.end(), [](const std::string& a, const std::string& b) {
    return T::graphemeCount(a) > T::graphemeCount(b);
  });
  return phrases;
}

const IcuRegex& correctionMarkerPattern() {
  static const IcuRegex pattern = [] {
    std::vector<std::string> all = replacePhrases();
    all.insert(all.end(), scratchPhrases().begin(), scratchPhrases().end());
    std::string alternation;
    // Alternation takes the first alternative that fits. If "no wait" came before "no wait
    // actually", the word "actually" would be left behind in the text.
    for (const auto& phrase : sortLongestFirst(all)) {
      if (!alternation.empty())
        alternation += "|";
      size_t start = 0;
      // Joins the words of a phrase with an optional comma and whitespace, so "no wait" also
      // matches "no, wait".
      for (size_t space = phrase.find(' ');; space = phrase.find(' ', start)) {
        if (start > 0)
          alternation += ",?\\s+";
        alternation += IcuRegex::escape(phrase.substr(start, space - start));
        if (space == std::string::npos)
          break;
        start = space + 1;
      }
    }
    // Group 1 holds only the marker, while the whole match also takes in a filler word and nearby
    // punctuation. In "Tuesday, um, no wait, Wednesday" the match is ", um, no wait, ", leaving
    // just the two days.
    return IcuRegex::compile("(?:[,.!?;:]?\\s*\\b(?:oh|um|uh|sorry)\\b,?)?[,.!?;:]?\\s*\\b(" +
                                 alternation + ")\\b[,.!?;:]?\\s*",
                             IcuRegex::caseInsensitive);
  }();
  return pattern;
}

// The word lists are lower case and the input is not lowered here, so callers must do that first.
std::optional<std::string> classifyCorrectionToken(const std::string& word) {
  icu::UnicodeString trimmedWord =
      trimmed(T::u16(word), [](UChar32 c) { return u_ispunct(c) != 0; });
  std::string text = T::u8(trimmedWord);
  if (wordSet(0).count(text))
    return "day";
  if (wordSet(1).count(text))
    return "time-of-day";
  if (wordSet(2).count(text))
    return "month";
  // Only the first character is tested: "3pm" and "3:30" are numbers, "three" is not.
  if (!trimmedWord.isEmpty() &&
      u_getIntPropertyValue(trimmedWord.char32At(0), UCHAR_NUMERIC_TYPE) != U_NT_NONE)
    return "number";
  return std::nullopt;
}

std::vector<Token> correctionTokens(const icu::UnicodeString& text) {
  std::vector<Token> tokens;
  int32_t i = 0;
  while (i < text.length()) {
    if (!isTokenChar(text.char32At(i))) {
      i = text.moveIndex32(i, 1);
      continue;
    }
    int32_t start = i;
    while (i < text.length() && isTokenChar(text.char32At(i)))
      i = text.moveIndex32(i, 1);
    icu::UnicodeString run = T::substring(text, start, i);
    // The text loses outer colons but the range keeps them. For "noon:" the text is "noon", and
    // replacing the range removes the colon too.
    tokens.push_back({trimmed(run, [](UChar32 c) { return c == ':'; }), start, i});
  }
  return tokens;
}

// Gives the index just past the last sentence mark or newline, or 0 when there is none: 3 for "Hi.
// Go".
int32_t endOfLastSentence(const icu::UnicodeString& text) {
  for (int32_t i = text.length(); i > 0;) {
    i = text.moveIndex32(i, -1);
    UChar32 c = text.char32At(i);
    if (isSentenceEnd(c) || c == '\n')
      return i + U16_LENGTH(c);
  }
  return 0;
}

// The closing marks go first; otherwise the search would stop at the end of the very sentence to
// be dropped. "Call Bob. Buy milk." is cut to "Call Bob. Buy milk" and then to "Call Bob."
icu::UnicodeString dropLastSentence(const icu::UnicodeString& text) {
  int32_t end = text.length();
  // Reads the character before end, so each loop must test end > 0 first.
  auto last = [&] { return text.char32At(text.moveIndex32(end, -1)); };
  while (end > 0 && (u_isUWhiteSpace(last()) || last() == ',' || last() == ';' || last() == ':'))
    end = text.moveIndex32(end, -1);
  while (end > 0 && isSentenceEnd(last()))
    end = text.moveIndex32(end, -1);
  icu::UnicodeString rest = T::substring(text, 0, end);
  return T::substring(rest, 0, endOfLastSentence(rest));
}

// Returns only the piece to add, not the joined text. After "Call Bob." the clause "buy eggs"
// becomes " Buy eggs"; after empty text there is no leading space.
icu::UnicodeString appendClause(const icu::UnicodeString& clause,
                                const icu::UnicodeString& previous) {
  icu::UnicodeString prev = trimmed(previous, isSpaceOrTab);
  icu::UnicodeString out = clause;
  if (prev.isEmpty() || isSentenceEnd(prev.char32At(prev.moveIndex32(prev.length(), -1))))
    out = capitalizedIfLower(out);
  return prev.isEmpty() ? out : icu::UnicodeString(u" ") + out;
}

bool beginsWithRestartPhrase(const icu::UnicodeString& text) {
  std::string lowered = T::u8(lower(trimmed(text, isSpaceOrTab)));
  for (const auto& prefix : restartPrefixes())
    if (lowered.rfind(prefix, 0) == 0)
      return true;
  return false;
}

// Replaces words in the last sentence of before with the words that open after. "Meet Tuesday at
// noon" and "Wednesday." share no word, but both have a day, so the result is "Meet Wednesday at
// noon."
icu::UnicodeString replaceCorrectedWords(const icu::UnicodeString& before,
                                         const icu::UnicodeString& after) {
  int32_t split = after.length();
  // The replacement ends at the first of these marks, and the rest is carried over unchanged. A
  // colon is not among them, so "3:30" is not cut.
  for (int32_t i = 0; i < after.length(); ++i) {
    UChar c = after.charAt(i);
    if (c == ',' || c == '.' || c == '!' || c == '?' || c == ';') {
      split = i;
      break;
    }
  }
  icu::UnicodeString replacement = trimmed(T::substring(after, 0, split), isSpaceOrTab);
  icu::UnicodeString rest = T::substring(after, split);
  auto replacementTokens = correctionTokens(replacement);
  // Nothing was offered in place of the earlier words, so they stay and only the marker
  // disappears.
  if (replacementTokens.empty())
    return before + rest;
  int32_t headEnd = endOfLastSentence(before);
  icu::UnicodeString head = T::substring(before, 0, headEnd);
  icu::UnicodeString tail = T::substring(before, headEnd);
  auto tailTokens = correctionTokens(tail);
  if (tailTokens.empty())
    return before + u" " + replacement + rest;

  // Signed counts let the backward loops reach -1 and the subtraction below go negative.
  const long tailCount = long(tailTokens.size()), replacementCount = long(replacementTokens.size());
  icu::UnicodeString firstWord = lower(replacementTokens[0].text);
  long anchor = -1;
  // Searches backward for the replacement's first word, so the latest occurrence wins. "Meet at 3"
  // with "at 4" anchors on "at" and gives "Meet at 4".
  for (long i = tailCount - 1; i >= 0 && anchor < 0; --i)
    if (lower(tailTokens[size_t(i)].text) == firstWord)
      anchor = i;
  // With no equal word, looks for the latest one of the same kind, such as another month or
  // number.
  if (anchor < 0)
    if (auto kind = classifyCorrectionToken(T::u8(firstWord)))
      for (long i = tailCount - 1; i >= 0 && anchor < 0; --i)
        if (classifyCorrectionToken(T::u8(lower(tailTokens[size_t(i)].text))) == kind)
          anchor = i;
  // As a last resort, replaces as many words at the end as were spoken: "send it to John" with
  // "Mary" has 4 - 1 = 3 as its anchor and gives "send it to Mary". A longer replacement starts at
  // the first word.
  if (anchor < 0)
    anchor = std::max(0L, tailCount - replacementCount);
  // Clipped to the last token, since the replacement may have more words than remain after the
  // anchor.
  long last = std::min(anchor + replacementCount, tailCount) - 1;
  int32_t spanStart = tailTokens[size_t(anchor)].start, spanEnd = tailTokens[size_t(last)].end;
  // Carries over a capital from the replaced words: "Bob called" with "his wife called" gives "His
  // wife called".
  if (u_isupper(tail.char32At(spanStart)))
    replacement = capitalized(replacement);
  icu::UnicodeString corrected =
      T::substring(tail, 0, spanStart) + replacement + T::substring(tail, spanEnd);
  return head + corrected + rest;
}

} // namespace SpokenCorrections

std::string applySpokenSelfCorrections(const std::string& input) {
  using namespace SpokenCorrections;
  icu::UnicodeString text = T::u16(input);
  for (int round = 0; round < maxMarkers; ++round) {
    const std::string current = T::u8(text);
    auto match = correctionMarkerPattern().firstMatch(current);
    if (!match)
      break;
    std::string marker = normalizedMarker(T::u16(match->group(current, 1)));
    // The match range counts bytes of current, so the text is cut as UTF-8 before it is converted.
    icu::UnicodeString before = T::u16(std::string_view(current).substr(0, match->range.begin));
    icu::UnicodeString after = T::u16(std::string_view(current).substr(match->range.end));
    const auto& scratch = scratchPhrases();
    // Tested before the restart phrases, so "scratch that, just go" still removes the earlier
    // sentence.
    if (std::find(scratch.begin(), scratch.end(), marker) != scratch.end()) {
      icu::UnicodeString kept = dropLastSentence(before);
      text = kept + appendClause(after, kept);
    } else if (beginsWithRestartPhrase(after)) {
      // Drops the loose comma before a full stop is added: "Go left" and "don't turn" become "Go
      // left. Don't turn".
      icu::UnicodeString trimmedBefore =
          trimmed(before, [](UChar32 c) { return c == ' ' || c == ',' || c == ';'; });
      text = trimmedBefore + (trimmedBefore.isEmpty() ? u"" : u". ") + capitalizedIfLower(after);
    } else {
      text = replaceCorrectedWords(before, after);
    }
  }
  // Repeated because one pass only halves a run: four spaces become two, then one.
  while (text.indexOf(u"  ") >= 0)
    text.findAndReplace(u"  ", u" ");
  // The pairs run in this order because closing a gap can create a double mark: "a , , b" becomes
  // "a,, b" and then "a, b".
  for (auto [from, to] :
       {std::pair{u" ,", u","}, {u" .", u"."}, {u",,", u","}, {u",.", u"."}, {u".,", u"."}})
    text.findAndReplace(from, to);
  return T::trimmedWhitespaceAndNewlines(T::u8(text));
}

} // namespace orv
