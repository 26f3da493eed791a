/*
 * Reads English number words and digit runs out of a text and returns them as decimal strings. The
 * word predicates and the number reader share one static table, reached through lookUp.
 * numberValues first strips whole-hour marks and thousands commas, then walks the word tokens,
 * gathering consecutive number words into a SpokenNumber and emitting it when a token cannot
 * continue it. Digit tokens are copied as text and never converted to an integer, so only spoken
 * numbers can saturate.
 */
#include "app/dictation/text/NumberWords.h"

#include "app/dictation/text/WordTokens.h"
#include "base/IcuRegex.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace orv::OnDeviceStyler {
namespace {

enum class Kind { unit, tens, scale };
struct Entry {
  std::int64_t value;
  Kind kind;
  // Independent of kind: "twentieth" is both tens and ordinal. The number reader ignores this
  // flag, so "twenty first" adds up to 21 just as "twenty one" does.
  bool ordinal;
};

// The keys are views of string literals, which live as long as the program; a key built at run
// time would dangle here.
const std::unordered_map<std::string_view, Entry>& table() {
  static const std::unordered_map<std::string_view, Entry> words = [] {
    std::unordered_map<std::string_view, Entry> t;
    const char* units[] = {"zero",    "one",     "two",       "three",    "four",
                           "five",    "six",     "seven",     "eight",    "nine",
                           "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                           "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    const char* ordinals[] = {"first",     "second",      "third",      "fourth",     "fifth",
                              "sixth",     "seventh",     "eighth",     "ninth",      "tenth",
                              "eleventh",  "twelfth",     "thirteenth", "fourteenth", "fifteenth",
                              "sixteenth", "seventeenth", "eighteenth", "nineteenth"};
    for (int i = 0; i < 20; ++i)
      t.emplace(units[i], Entry{i, Kind::unit, false});
    // The ordinals start at "first", so index 0 stands for 1, unlike the units, where the index is
    // the value.
    for (int i = 0; i < 19; ++i)
      t.emplace(ordinals[i], Entry{i + 1, Kind::unit, true});
    const char* tens[] = {"twenty", "thirty",  "forty",  "fifty",
                          "sixty",  "seventy", "eighty", "ninety"};
    // Index 0 is "twenty": (0 + 2) * 10 = 20, up to (7 + 2) * 10 = 90 for "ninety".
    for (int i = 0; i < 8; ++i)
      t.emplace(tens[i], Entry{(i + 2) * 10, Kind::tens, false});
    t.emplace("twentieth", Entry{20, Kind::tens, true});
    t.emplace("thirtieth", Entry{30, Kind::tens, true});
    t.emplace("hundred", Entry{100, Kind::scale, false});
    t.emplace("thousand", Entry{1000, Kind::scale, false});
    return t;
  }();
  return words;
}

const Entry* lookUp(std::string_view word) {
  // Most words of a take start with a letter no number word starts with: no hashing for them.
  static const auto firstBytes = [] {
    std::array<bool, 256> starts{};
    for (const auto& entry : table())
      starts[static_cast<unsigned char>(entry.first.front())] = true;
    return starts;
  }();
  if (word.empty() || !firstBytes[static_cast<unsigned char>(word.front())])
    return nullptr;
  // The pointer handed out refers into the static table, which does not change after it is built,
  // so callers may keep it.
  auto it = table().find(word);
  return it == table().end() ? nullptr : &it->second;
}

// Takes what follows the digits of a token, and the whole rest must match: "hrs" counts, "hrsx"
// does not.
bool isUnitSuffix(std::string_view rest) {
  static const std::unordered_set<std::string_view> suffixes = {
      "st", "nd", "rd", "th", "am", "pm", "k", "m", "s", "hr", "hrs", "min", "mins"};
  return suffixes.count(rest) > 0;
}

constexpr std::int64_t maxValue = std::numeric_limits<std::int64_t>::max();

// Clamping every overflow to the maximum is right only because the operands here are never
// negative. The same holds for saturatingMul.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  return __builtin_add_overflow(a, b, &r) ? maxValue : r;
}
std::int64_t saturatingMul(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  return __builtin_mul_overflow(a, b, &r) ? maxValue : r;
}

// A spoken number being read: its part below a thousand (it may grow past with "hundred") and
// its thousands.
struct SpokenNumber {
  // Tells a spoken "zero" from no number at all, as both have a total of 0: "zero" is emitted as
  // "0", while an unopened number emits nothing.
  bool open = false;
  std::int64_t part = 0;
  std::int64_t thousands = 0;

  // Emits the total and resets all the fields, so the next word starts afresh. It can be called
  // when nothing is open, which lets the reader call it at every break.
  void close(std::vector<std::string>& out) {
    if (!open)
      return;
    out.push_back(std::to_string(saturatingAdd(thousands, part)));
    *this = SpokenNumber{};
  }
};

} // namespace

std::optional<std::int64_t> numberWordValue(std::string_view word) {
  if (const auto* e = lookUp(word))
    return e->value;
  return std::nullopt;
}

bool isUnitWord(std::string_view word) {
  const auto* e = lookUp(word);
  return e && e->kind == Kind::unit;
}

bool isTensWord(std::string_view word) {
  const auto* e = lookUp(word);
  return e && e->kind == Kind::tens;
}

bool isOrdinalWord(std::string_view word) {
  const auto* e = lookUp(word);
  return e && e->ordinal;
}

std::optional<std::string> digitTokenValue(std::string_view token) {
  std::size_t n = 0;
  while (n < token.size() && token[n] >= '0' && token[n] <= '9')
    ++n;
  if (n == 0)
    return std::nullopt;
  std::string_view run = token.substr(0, n);
  std::string_view rest = token.substr(n);
  // An unknown suffix marks something like a code rather than a quantity, so its leading zeros
  // stay.
  if (!rest.empty() && !isUnitSuffix(rest))
    return std::string(run);
  // A run of zeros has no other digit to start from and becomes a single "0", not an empty string.
  auto firstNonZero = run.find_first_not_of('0');
  return firstNonZero == std::string_view::npos ? std::string("0")
                                                : std::string(run.substr(firstNonZero));
}

namespace {

// A comma followed by an ASCII digit or by any other than ASCII (a digit of another script).
bool commaBeforeDigit(std::string_view text) {
  // A cheap filter that may say yes too often, as for "5,é"; the patterns themselves still decide
  // what is removed.
  for (auto at = text.find(','); at != std::string_view::npos && at + 1 < text.size();
       at = text.find(',', at + 1)) {
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (next >= 0x80 || std::isdigit(next))
      return true;
  }
  return false;
}

bool isAsciiDigitAt(std::string_view text, std::size_t at) {
  return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// The two patterns below over ASCII text, where \d is 0 to 9: each match found in the text as
// it stands, searching on after the last one, then removed.
std::string withoutAsciiHourAndThousandMarks(std::string_view text, bool hasHour) {
  std::string cleaned;
  if (hasHour) {
    cleaned.reserve(text.size());
    std::size_t at = 0;
    for (auto hour = text.find(":00"); hour != std::string_view::npos;
         hour = text.find(":00", hour + 1)) {
      // The neighbours are read from the original text, not from what has been built so far.
      // "3:00" becomes "3", while "10:005" stays because a digit follows the mark.
      if (hour < at || !isAsciiDigitAt(text, hour - 1) || isAsciiDigitAt(text, hour + 3))
        continue; // a colon at the start has nothing before it: hour - 1 wraps and is no digit
      cleaned.append(text.substr(at, hour - at));
      at = hour + 3;
    }
    cleaned.append(text.substr(at));
  } else {
    cleaned.assign(text);
  }
  std::string out;
  out.reserve(cleaned.size());
  std::size_t at = 0;
  for (auto comma = cleaned.find(','); comma != std::string::npos;
       comma = cleaned.find(',', comma + 1)) {
    // Three digits must follow, and a fourth is not ruled out. "1,234,567" loses both commas and
    // gives "1234567"; "1,23" keeps its comma.
    if (comma == 0 || !isAsciiDigitAt(cleaned, comma - 1) || !isAsciiDigitAt(cleaned, comma + 1) ||
        !isAsciiDigitAt(cleaned, comma + 2) || !isAsciiDigitAt(cleaned, comma + 3))
      continue;
    out.append(cleaned, at, comma - at);
    at = comma + 1;
  }
  out.append(cleaned, at, std::string::npos);
  return out;
}

// The text with ":00" after a digit and commas between thousands removed; nothing when it has
// neither (each pattern is run only where its literal part occurs: most takes have neither).
std::optional<std::string> withoutHourAndThousandMarks(std::string_view text) {
  static const IcuRegex wholeHour = IcuRegex::compile("(?<=\\d):00(?!\\d)");
  static const IcuRegex thousandsComma = IcuRegex::compile("(?<=\\d),(?=\\d{3})");
  const bool hasHour = text.find(":00") != std::string_view::npos;
  // An empty result tells the callers that the text is unchanged, so tokens already read from it
  // still apply.
  if (!hasHour && !commaBeforeDigit(text))
    return std::nullopt;
  // Pure ASCII text takes the hand-written route and skips the regex engine. Both routes must
  // remove the same marks, so a change to a pattern has to be made in both.
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return withoutAsciiHourAndThousandMarks(text, hasHour);
  std::string cleaned(text);
  if (hasHour)
    cleaned = wholeHour.replaceAll(cleaned, "");
  if (commaBeforeDigit(cleaned))
    cleaned = thousandsComma.replaceAll(cleaned, "");
  return cleaned;
}

// The numbers the words say, in order.
std::vector<std::string> valuesOfTokens(const std::vector<std::string>& tokens) {
  std::vector<std::string> out;
  SpokenNumber number;
  // A bare "hundred" or "thousand" counts as one of them, so "thousand" alone gives 1000.
  auto multiplier = [&] { return number.part < 2 ? std::int64_t{1} : number.part; };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto& token = tokens[i];
    if (auto digits = digitTokenValue(token)) {
      // The spoken number before the digits goes out first, which keeps the results in text order.
      number.close(out);
      out.push_back(std::move(*digits));
      continue;
    }
    const Entry* e = lookUp(token);
    if (e && e->kind == Kind::unit) {
      // A unit fits only into an empty last digit, and ten to nineteen only where the tens are
      // empty too. "twenty five" gives 25, "five six" gives 5 and 6, and "twenty twelve" gives 20
      // and 12.
      if (number.open && (number.part % 10 != 0 || (number.part % 100 != 0 && e->value >= 10)))
        number.close(out);
      number.part = saturatingAdd(number.part, e->value);
      number.open = true;
    } else if (e && e->kind == Kind::tens) {
      // Tens need the last two digits free: "hundred twenty" gives 120, but "nineteen ninety"
      // gives 19 and 90.
      if (number.open && number.part % 100 != 0)
        number.close(out);
      number.part = saturatingAdd(number.part, e->value);
      number.open = true;
    } else if (token == "hundred") {
      number.part = saturatingMul(multiplier(), 100);
      number.open = true;
    } else if (token == "thousand") {
      // The part moves into the thousands and restarts at 0, so that later words add below them.
      // "two thousand five hundred" holds 2000, then 5, then 500, and closes as 2500.
      number.thousands = saturatingAdd(number.thousands, saturatingMul(multiplier(), 1000));
      number.part = 0;
      number.open = true;
    } else if (token == "and") {
      // "and" continues a number only before another number word: "two hundred and fifty" stays
      // open and gives 250, while "two hundred and then" ends at 200.
      bool joins = i + 1 < tokens.size() && lookUp(tokens[i + 1]);
      if (number.open && !joins)
        number.close(out);
    } else {
      number.close(out);
    }
  }
  // A number that runs to the end of the text has no later token to close it.
  number.close(out);
  return out;
}

} // namespace

std::vector<std::string> numberValues(std::string_view text) {
  if (auto cleaned = withoutHourAndThousandMarks(text))
    return valuesOfTokens(wordTokens(*cleaned));
  return valuesOfTokens(wordTokens(text));
}

std::vector<std::string> numberValues(std::string_view text,
                                      const std::vector<std::string>& tokensOfText) {
  // Removing marks changes how the text divides into words, so the caller's tokens are used only
  // when nothing was removed. They must come from this same text.
  if (auto cleaned = withoutHourAndThousandMarks(text))
    return valuesOfTokens(wordTokens(*cleaned));
  return valuesOfTokens(tokensOfText);
}

} // namespace orv::OnDeviceStyler
