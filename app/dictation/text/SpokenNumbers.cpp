/*
 * Rewrites spoken numbers as digits in two passes. First, a number taken back with "no" is cut, so
 * that only the corrected one is read. Then the words are walked from left to right: phraseEnd
 * groups neighbouring number words, numberPhrase looks at the words around the group and either
 * gives the written form or leaves it in words, and the walk goes on behind whatever was used.
 * Edits are gathered as ranges and applied together at the end, so span positions stay valid while
 * the walk runs.
 */
#include "app/dictation/text/SpokenNumbers.h"

#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/StopWords.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/IcuRegex.h"
#include "base/TextReplacement.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

namespace orv::OnDeviceStyler {
namespace {

using WordSet = std::unordered_set<std::string_view>;

// Longer runs of number words are read in pieces: no spoken number needs more, and it keeps the
// pass linear on hostile input.
constexpr std::size_t maxPhraseSpans = 32;

// The cardinal words, longest first (the alternation must not stop at "six" in "sixteen").
std::string cardinalAlternation() {
  std::vector<std::string> words = {
      "zero",    "one",       "two",      "three",    "four",    "five",     "six",      "seven",
      "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen", "fourteen", "fifteen",
      "sixteen", "seventeen", "eighteen", "nineteen", "twenty",  "thirty",   "forty",    "fifty",
      "sixty",   "seventy",   "eighty",   "ninety",   "hundred", "thousand"};
  std::stable_sort(words.begin(), words.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  std::string out;
  for (const auto& w : words)
    out += (out.empty() ? "" : "|") + w;
  return out;
}

// Digits may carry a colon part, so "5:30" is one token. The closing \b refuses "ones" and "10th";
// there is no bound at the start, so expressions that need one add it.
std::string numberToken() {
  return "(?:\\d+(?::\\d+)?|" + cardinalAlternation() + ")\\b";
}

bool isMonth(std::string_view word) {
  static const WordSet months = {"january",   "february", "march",    "april",
                                 "may",       "june",     "july",     "august",
                                 "september", "october",  "november", "december"};
  return months.count(word) > 0;
}

std::string_view gapBefore(const std::vector<Span>& spans, std::size_t index,
                           std::string_view text) {
  return text.substr(spans[index - 1].range.end,
                     spans[index].range.begin - spans[index - 1].range.end);
}

std::string joinWords(const std::vector<Span>& spans, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from)
      out += ' ';
    out += spans[i].word;
  }
  return out;
}

// Gives nothing for no value, for several values, for a value with anything behind its digits and
// for one too large for 64 bits.
std::optional<std::int64_t> singleValue(const std::vector<std::string>& values) {
  if (values.size() != 1)
    return std::nullopt;
  std::int64_t v = 0;
  const auto& s = values[0];
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (error != std::errc() || end != s.data() + s.size())
    return std::nullopt;
  return v;
}

std::string ordinalSuffix(std::int64_t v) {
  // 11, 12 and 13 are tested on the last two digits, so 112 gives "th" while 21 gives "st" and 22
  // gives "nd".
  const auto lastTwo = v % 100, last = v % 10;
  if (lastTwo == 11 || lastTwo == 12 || lastTwo == 13 || last < 1 || last > 3)
    return "th";
  return last == 1 ? "st" : last == 2 ? "nd" : "rd";
}

// The end of the phrase that starts at `index` (one past its last span).
std::size_t phraseEnd(std::size_t index, const std::vector<Span>& spans, std::string_view text) {
  std::size_t v = index + 1;
  const std::size_t limit = std::min(spans.size(), index + maxPhraseSpans);
  // In "two hundred and five" v passes "hundred", then "and" because a number follows and
  // "hundred" stands before it, then "five", so the phrase has four spans. An ordinal closes the
  // phrase, and "five and six" stays two phrases.
  while (v < limit) {
    if (!joinedBySpaceOrHyphen(spans, v, text) || isOrdinalWord(spans[v - 1].word))
      break;
    if (numberWordValue(spans[v].word)) {
      ++v;
    } else if (spans[v].word == "and" && v + 1 < limit && numberWordValue(spans[v + 1].word) &&
               joinedBySpaceOrHyphen(spans, v + 1, text) &&
               (spans[v - 1].word == "hundred" || spans[v - 1].word == "thousand")) {
      ++v;
    } else {
      break;
    }
  }
  return v;
}

} // namespace

const IcuRegex& numberTokenPattern() {
  static const IcuRegex re = IcuRegex::compile(numberToken());
  return re;
}

// In "five, no six" this matches "five, no "; the lookahead leaves "six" in place as the number
// meant.
const IcuRegex& numberCorrectionPattern() {
  static const IcuRegex re = [] {
    const std::string n = numberToken();
    return IcuRegex::compile("\\b" + n + "(?:[ \\t-]+" + n +
                                 ")*[ \\t]*,?[ \\t]+no,?[ \\t]+(?=" + n + ")",
                             IcuRegex::caseInsensitive);
  }();
  return re;
}

// Judges by spelling and a short list of exceptions: "apples" passes, "glass", "status" and
// "basis" fail by their ending, and plurals without a final "s" are not seen.
bool looksPlural(std::string_view word) {
  static const WordSet nonPlurals = {
      "this", "thus",    "plus",    "always",  "perhaps",    "sometimes", "across",  "unless",
      "does", "goes",    "says",    "was",     "has",        "his",       "its",     "yes",
      "less", "towards", "besides", "whereas", "afterwards", "anyways",   "nowadays"};
  if (Graphemes::count(word) < 4 || !word.ends_with("s"))
    return false;
  for (std::string_view ending : {"ss", "us", "is", "'s"})
    if (word.ends_with(ending))
      return false;
  return !nonPlurals.count(word);
}

// A comma goes wherever a multiple of three digits is left: in 12500 that is before the third
// digit, giving "12,500". Negative values are written as 0.
std::string groupThousands(std::int64_t value) {
  const std::string digits = std::to_string(value < 0 ? 0 : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0)
      out += ',';
    out += digits[i];
  }
  return out;
}

// The cases run from narrow to broad and the first that fits wins: clock time, ordinal, money,
// percent, label, then the size of the number. The result counts the spans used from index on,
// including a following "pm", "dollars" or "percent".
std::optional<NumberPhrase> numberPhrase(std::size_t index, const std::vector<Span>& spans,
                                         std::string_view text, bool leadingA) {
  // Bare hours get the shorter list: "from five" stays in words, while "from five thirty" becomes
  // "from 5:30".
  static const WordSet hourPrepositions = {"at", "by", "until", "till", "around"};
  static const WordSet timePrepositions = {"at",   "by", "until",  "till",  "around",
                                           "from", "to", "before", "after", "between"};
  static const WordSet labelNouns = {
      "page",  "clause",   "step",    "level",   "number",   "version", "chapter", "room",
      "gate",  "platform", "section", "item",    "question", "phase",   "stage",   "round",
      "part",  "line",     "season",  "episode", "unit",     "slide",   "figure",  "option",
      "floor", "lot",      "bay",     "tier",    "lane",     "track"};
  static const WordSet beforeLabel = {
      "on",  "in",   "at",  "to",   "of",    "from",  "see",     "except", "under", "and",
      "or",  "the",  "for", "is",   "about", "with",  "between", "into",   "onto",  "than",
      "its", "it's", "our", "your", "my",    "their", "this",    "that"};
  static const WordSet afterTheOrdinal = {"of",     "at",     "or",     "so",    "then",
                                          "please", "thanks", "cheers", "works", "suits",
                                          "if",     "but",    "instead"};

  if (index >= spans.size() || !numberWordValue(spans[index].word))
    return std::nullopt;
  const std::size_t end = phraseEnd(index, spans, text);
  const std::size_t length = end - index;

  // Neighbours do not reach across a sentence mark or line break. A comma cuts off the next word
  // but not the previous one.
  std::optional<std::string_view> previous;
  if (index > 0 && gapBefore(spans, index, text).find_first_of(".!?\n") == std::string_view::npos)
    previous = spans[index - 1].word;
  std::optional<std::string_view> next;
  if (end < spans.size() &&
      gapBefore(spans, end, text).find_first_of(",.;:!?\n") == std::string_view::npos)
    next = spans[end].word;
  std::optional<std::string_view> dayHalf;
  if (next && (*next == "am" || *next == "pm"))
    dayHalf = next;

  const std::string& first = spans[index].word;
  const auto firstValue = numberWordValue(first).value_or(0);
  if (isUnitWord(first) && !isOrdinalWord(first) && firstValue >= 1 && firstValue <= 12) {
    const std::string hour = std::to_string(firstValue);
    if (length == 1) {
      if (dayHalf)
        return NumberPhrase{2, hour + std::string(*dayHalf)};
      // "One" is left out here because "at one" need not mean an hour; "one pm" has already been
      // handled above as "1pm".
      if (firstValue != 1 && previous && hourPrepositions.count(*previous))
        return NumberPhrase{1, hour};
    } else if ((previous && timePrepositions.count(*previous)) || dayHalf) {
      auto minutes = singleValue(numberValues(joinWords(spans, index + 1, end)));
      // Minutes outside 10 to 59 fall through to the plain number tests. "five thirty pm" gives
      // "5:30pm" and uses three spans.
      if (minutes && *minutes >= 10 && *minutes < 60)
        return NumberPhrase{length + (dayHalf ? 1 : 0), hour + ":" + std::to_string(*minutes) +
                                                            std::string(dayHalf.value_or(""))};
    }
  }

  const auto value = singleValue(numberValues(joinWords(spans, index, end)));
  if (!value)
    return std::nullopt; // "one two three" stays in words
  const std::int64_t v = *value;

  if (isOrdinalWord(spans[end - 1].word)) {
    // So "the twenty first of" gives "the 21st of", and "June third" gives "June 3rd".
    const bool afterThe =
        previous == "the" && (!next || afterTheOrdinal.count(*next) || isMonth(*next));
    if (afterThe || (previous && isMonth(*previous)))
      return NumberPhrase{length, std::to_string(v) + ordinalSuffix(v)};
    return std::nullopt; // "the first time" stays
  }
  // Without this, "a ten minute walk" would become "a 10 minute walk". The caller sets leadingA
  // when it replaces the "a" as well.
  if (!leadingA && (previous == "a" || previous == "an"))
    return std::nullopt;
  if (next && (*next == "dollars" || *next == "dollar" || *next == "bucks"))
    return NumberPhrase{length + 1, "$" + groupThousands(v)};
  if (next == "percent")
    return NumberPhrase{length + 1, std::to_string(v) + "%"};
  // The label noun must open the text or follow a listed word, as in "on page five"; elsewhere it
  // may be a verb.
  if (previous && labelNouns.count(*previous) &&
      (index == 1 || (index >= 2 && beforeLabel.count(spans[index - 2].word))))
    return NumberPhrase{length, std::to_string(v)};
  // Grouping needs five digits: 9999 stays as it is and 10000 becomes "10,000".
  if (v > 9)
    return NumberPhrase{length, v > 9999 ? groupThousands(v) : std::to_string(v)};
  // Small numbers turn into digits only before something counted: "three cars", or "three new
  // cars" with one plain word between. Zero and one that get this far stay in words.
  if (v >= 2 && v <= 9 && next) {
    if (looksPlural(*next))
      return NumberPhrase{length, std::to_string(v)};
    const auto chars = Graphemes::split(*next);
    const bool allLetters =
        std::all_of(chars.begin(), chars.end(), [](auto c) { return CharacterClass::isLetter(c); });
    if (end + 1 < spans.size() && joinedBySpaceOrHyphen(spans, end + 1, text) &&
        looksPlural(spans[end + 1].word) && allLetters && !isStopWord(*next) &&
        !numberWordValue(*next))
      return NumberPhrase{length, std::to_string(v)};
  }
  return std::nullopt;
}

namespace {

// True unless the text plainly cannot start with what the correction expression wants: blanks
// and an optional comma with at least one blank after the number, then "no" in any case.
bool mayStartCorrection(std::string_view after) {
  auto blanksFrom = [&](std::size_t at) {
    while (at < after.size() && (after[at] == ' ' || after[at] == '\t'))
      ++at;
    return at;
  };
  // A blank, or a comma with a blank, must come before "no". A word such as "north" also passes
  // here and is then refused by the expression.
  std::size_t at = blanksFrom(0);
  if (at < after.size() && after[at] == ',') {
    const std::size_t word = blanksFrom(at + 1);
    if (word == at + 1)
      return false;
    at = word;
  } else if (at == 0) {
    return false;
  }
  return at + 1 < after.size() && (after[at] == 'n' || after[at] == 'N') &&
         (after[at + 1] == 'o' || after[at + 1] == 'O');
}

// Removes what numberCorrectionPattern matches, in linear time. Run with the pattern itself, the
// engine rescans a run of number tokens from each of its tokens; but every start inside one run
// reaches the same run end and meets the same words after it, so it is enough to find each
// maximal run once and test what follows it.
std::string removeNumberCorrections(std::string_view text) {
  static const IcuRegex run = IcuRegex::compile(
      "\\b" + numberToken() + "(?:[ \\t-]+" + numberToken() + ")*+", IcuRegex::caseInsensitive);
  static const IcuRegex correction = IcuRegex::compile(
      "^[ \\t]*,?[ \\t]+no,?[ \\t]+(?=" + numberToken() + ")", IcuRegex::caseInsensitive);
  std::vector<TextReplacement> removals;
  for (const auto& m : run.findAll(text)) {
    // The correction is tried only after a run that a blank and "no" follow (its literal start),
    // so that the rest of the text is not handed to the expression after every number.
    if (!mayStartCorrection(text.substr(m.range.end)))
      continue;
    // The match counts from the end of the run, so that is added back. In "five, no six" the run
    // ends at 4 and the match is 5 long: bytes 0 up to 9 go and "six" is left.
    if (auto after = correction.firstMatch(text.substr(m.range.end)))
      removals.push_back({TextRange{m.range.begin, m.range.end + after->range.end}, ""});
  }
  return TextReplacement::applyAll(text, std::move(removals));
}

} // namespace

std::string spokenNumbers(std::string_view input) {
  const std::string text = removeNumberCorrections(input);
  const auto spans = Span::of(text);
  std::vector<TextReplacement> replacements;
  std::size_t j = 0;
  while (j < spans.size()) {
    std::optional<NumberPhrase> phrase;
    std::size_t from = j;
    // "a hundred people" becomes "100 people": the phrase is read from the word after "a", and one
    // more span is counted so that the "a" goes too.
    if (spans[j].word == "a" && j + 1 < spans.size() &&
        (spans[j + 1].word == "hundred" || spans[j + 1].word == "thousand") &&
        gapBefore(spans, j + 1, text) == " ") {
      phrase = numberPhrase(j + 1, spans, text, true);
      if (phrase)
        phrase->consumed += 1;
    }
    if (!phrase)
      phrase = numberPhrase(j, spans, text, false);
    if (!phrase) {
      // Only one word is skipped after a refusal, so a shorter phrase may still start inside the
      // refused one.
      ++j;
      continue;
    }
    const std::size_t last = std::min(spans.size(), from + phrase->consumed) - 1;
    replacements.push_back(
        {TextRange{spans[from].range.begin, spans[last].range.end}, std::move(phrase->written)});
    j = last + 1;
  }
  return TextReplacement::applyAll(text, std::move(replacements));
}

} // namespace orv::OnDeviceStyler
