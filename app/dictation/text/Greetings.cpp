/*
 * Recognises the greeting at the start of a dictated take and renders it as a written line ending
 * in a comma. parseGreeting matches a greeting phrase against the first spans, then tries the
 * addressee forms from most to least specific, and reports how many spans the result took so that
 * the rest can be treated as body. The word lists are lower-case and compared exactly, so span
 * words must arrive lower-cased. Whole words are compared, so "hi" does not match "hiya".
 */
#include "app/dictation/text/Greetings.h"

#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"

#include <unordered_set>

namespace orv::OnDeviceStyler {
namespace {

using NameWordSet = std::unordered_set<std::string_view>;

const std::vector<std::string_view> greetingPhrases = {
    "good morning", "good afternoon", "good evening", "kia ora", "hello", "hiya",
    "hey",          "dear",           "g'day",        "gday",    "hi"};

// Order matters because the first match wins: with "sir" ahead of "sir or madam", the greeting
// "dear sir or madam" would take two spans and leave "or madam" in the body.
const std::vector<std::string_view> addresseePhrases = {"sir or madam", "hiring manager",
                                                        "hiring team", "sir", "madam"};

bool isTitle(std::string_view w) {
  static const NameWordSet titles = {"mr", "mrs", "ms", "miss", "dr"};
  return titles.count(w) > 0;
}

bool isAddresseeWord(std::string_view w) {
  static const NameWordSet words = {"team",  "all",   "everyone", "everybody",   "guys",
                                "there", "folks", "whanau",   "wh\u0101nau", "both"};
  return words.count(w) > 0;
}

// Keeps ordinary words after a greeting in the body: "hi just checking in" gives "Hi," with one
// span taken. "all" is also an addressee word, which parseGreeting tests first, so "hi all ..."
// still gives "Hi all,".
bool isNeverAName(std::string_view w) {
  static const NameWordSet words = {
      "are",       "just",    "i",      "i'm",    "im",        "is",        "was",
      "can",       "could",   "would",  "will",   "so",        "um",        "thanks",
      "thank",     "quick",   "hope",   "how",    "what",      "when",      "where",
      "who",       "why",     "we",     "you",    "it",        "it's",      "that",
      "this",      "the",     "a",      "an",     "do",        "did",       "does",
      "have",      "has",     "sorry",  "great",  "good",      "nice",      "yeah",
      "yes",       "no",      "ok",     "okay",   "please",    "following", "checking",
      "mate",      "again",   "here",   "here's", "there's",   "my",        "our",
      "as",        "about",   "after",  "before", "regarding", "re",        "with",
      "to",        "on",      "in",     "for",    "sir",       "madam",     "been",
      "long",      "how's",   "what's", "not",    "if",        "update",    "morning",
      "afternoon", "evening", "all",    "wanted", "letting",   "reaching",  "sending",
      "one",       "two",     "three",  "happy",  "welcome",   "really",    "and",
      "but",       "or"};
  return words.count(w) > 0;
}

std::string capitalised(std::string_view w) {
  return TextFolding::capitalisedFirst(w);
}

// "sir or madam" gives "Sir or Madam".
std::string capitalisedPhrase(std::string_view phrase) {
  std::string out;
  for (const auto& w : phraseWords(phrase)) {
    if (!out.empty())
      out += ' ';
    out += w == "or" ? w : capitalised(w);
  }
  return out;
}

bool spanWordsStartWith(const std::vector<Span>& spans, std::size_t from,
                        const std::vector<std::string>& words) {
  // Without this length check the loop would read past the last span.
  if (from + words.size() > spans.size())
    return false;
  for (std::size_t i = 0; i < words.size(); ++i)
    if (spans[from + i].word != words[i])
      return false;
  return true;
}

} // namespace

std::vector<std::string> phraseWords(std::string_view phrase) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < phrase.size()) {
    auto end = phrase.find(' ', at);
    if (end == std::string_view::npos)
      end = phrase.size();
    // Repeated, leading or trailing blanks add no empty words.
    if (end > at)
      out.emplace_back(phrase.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

bool startsWithPhrase(const std::vector<std::string>& words, std::string_view phrase) {
  const auto wanted = phraseWords(phrase);
  if (wanted.size() > words.size())
    return false;
  for (std::size_t i = 0; i < wanted.size(); ++i)
    if (words[i] != wanted[i])
      return false;
  return true;
}

// The span before is needed to inspect the gap, which is why index 0 is refused. A comma in the
// gap is fine ("Hi, Sam"), but a sentence end or line break means the word opens something new.
bool isNameCandidate(std::size_t index, const std::vector<Span>& spans, std::string_view text) {
  if (index == 0 || index >= spans.size())
    return false;
  const auto& word = spans[index].word;
  if (isNeverAName(word))
    return false;
  for (auto c : Graphemes::split(word))
    if (c != "'" && c != "-" && !CharacterClass::isLetter(c))
      return false;
  auto gap = text.substr(spans[index - 1].range.end,
                         spans[index].range.begin - spans[index - 1].range.end);
  return gap.find_first_of(".!?\n") == std::string_view::npos;
}

// For "hi sam and kelly are you free", "hi" sets g to 1, "sam" passes as a name, and "and" plus
// "kelly" extend it, giving "Hi Sam and Kelly," with four spans consumed.
std::optional<Greeting> parseGreeting(std::string_view text, const std::vector<Span>& spans) {
  std::string_view phrase;
  std::size_t g = 0;
  for (auto candidate : greetingPhrases) {
    const auto words = phraseWords(candidate);
    // The strict comparison demands a word after the phrase, so a take that is just "hello" is not
    // a greeting.
    if (spans.size() > words.size() && spanWordsStartWith(spans, 0, words)) {
      phrase = candidate;
      g = words.size();
      break;
    }
  }
  if (phrase.empty())
    return std::nullopt;

  auto wordAt = [&](std::size_t i) -> const std::string& { return spans[i].word; };
  std::string name;
  std::size_t consumed = g;
  std::vector<std::string> following;
  // Three words are enough for the longest addressee phrase, "sir or madam".
  for (std::size_t i = g; i < spans.size() && i < g + 3; ++i)
    following.push_back(wordAt(i));
  bool found = false;
  for (auto addressee : addresseePhrases) {
    if (startsWithPhrase(following, addressee)) {
      name = capitalisedPhrase(addressee);
      consumed = g + phraseWords(addressee).size();
      found = true;
      break;
    }
  }
  // From here on each form needs at least one span after it, unlike the addressee phrases above.
  // "hi sam" alone therefore gives "Hi," with one span taken, while "dear sir" gives "Dear Sir,"
  // with both.
  if (!found && g + 2 < spans.size() && isTitle(wordAt(g)) && isNameCandidate(g + 1, spans, text)) {
    name = capitalised(wordAt(g)) + " " + capitalised(wordAt(g + 1));
    consumed = g + 2;
  } else if (!found && g + 1 < spans.size() && isAddresseeWord(wordAt(g))) {
    name = wordAt(g);
    consumed = g + 1;
  } else if (!found && g + 1 < spans.size() && isNameCandidate(g, spans, text)) {
    name = capitalised(wordAt(g));
    consumed = g + 1;
    // The second name also needs a word after it: "hi sam and kelly" with nothing more stops at
    // "Hi Sam,". "mate" is accepted below only behind a name, since isNameCandidate refuses it on
    // its own.
    if (g + 3 < spans.size() && wordAt(g + 1) == "and" && isNameCandidate(g + 2, spans, text)) {
      name += " and " + capitalised(wordAt(g + 2));
      consumed = g + 3;
    } else if (g + 2 < spans.size() && wordAt(g + 1) == "mate") {
      name += " mate";
      consumed = g + 2;
    }
  }
  std::string line = capitalised(phrase);
  if (!name.empty())
    line += " " + name;
  line += ",";
  return Greeting{std::move(line), consumed};
}

} // namespace orv::OnDeviceStyler
