#include "app/dictation/text/AnswerGuard.h"

#include "app/dictation/text/AnswerPatterns.h"
#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/ProtectedTerms.h"
#include "app/dictation/text/Questions.h"
#include "app/dictation/text/StopWords.h"
#include "app/dictation/text/WordTokens.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/IcuRegex.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace orv::OnDeviceStyler {
namespace {

using Words = std::vector<std::string>;
using TextWordSet = std::unordered_set<std::string>;

// Per-term expressions are built from the take's own vocabulary: a step limit keeps one search
// bounded whatever the term and the text (ICU counts it in units of its matcher's steps).
constexpr std::int32_t termStepLimit = 2000;

TextWordSet setOf(const Words& words) {
  return {words.begin(), words.end()};
}

bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> openings,
                   std::string_view* which = nullptr) {
  for (auto o : openings)
    if (text.starts_with(o)) {
      if (which)
        *which = o;
      return true;
    }
  return false;
}

bool startsWithNumeric(std::string_view word) {
  std::size_t at = 0;
  return !word.empty() && (U_GET_GC_MASK(CharacterClass::decode(word, at)) & U_GC_N_MASK) != 0;
}

// The first word of what was said is not `word`: a reply, a preamble or a label was added.
bool givenOpensOtherwise(const Words& inWords, std::string_view word) {
  return inWords.empty() || inWords.front() != word;
}

// How often the term stands on its own in the text; nothing when the search gave up.
std::optional<std::size_t> termCount(const IcuRegex& pattern, std::string_view text) {
  bool failed = false;
  auto found = pattern.findAll(text, &failed);
  if (failed)
    return std::nullopt;
  return found.size();
}

// The step-limited pattern of a term standing on its own. Kept: the same vocabulary comes with
// every take, and building the pattern's character classes costs more than the searches.
std::optional<IcuRegex> termPattern(std::string_view term) {
  static std::mutex lock;
  static std::unordered_map<std::string, std::optional<IcuRegex>> patterns;
  std::lock_guard guard(lock);
  auto it = patterns.find(std::string(term));
  if (it != patterns.end())
    return it->second;
  if (patterns.size() >= 1024)
    patterns.clear();
  auto pattern = IcuRegex::tryCompile("(?<![\\p{L}\\p{M}\\p{N}_])" + IcuRegex::escape(term) +
                                      "(?![\\p{L}\\p{M}\\p{N}_])");
  if (pattern)
    pattern = pattern->withStepLimit(termStepLimit);
  return patterns.emplace(std::string(term), pattern).first->second;
}

bool isWellFormed(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0)
      return false;
  }
  return true;
}

// A character of the term boundary's class [\p{L}\p{M}\p{N}_].
bool isTermCharacter(UChar32 c) {
  return c == '_' || (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

// Below these sizes (in bytes) a term search takes a few matcher steps per character and stays
// far under its pattern's step limit, so counting the term by hand gives what the pattern gives.
constexpr std::size_t handCountTextLimit = std::size_t{1} << 18;
constexpr std::size_t handCountWorkLimit = std::size_t{1} << 22; // text times term

// How often the term stands on its own in well-formed text, counted as the pattern's findAll
// would: its bytes, with no term character just before or just after, each search going on
// after the last match (or one character on).
std::size_t handCount(std::string_view term, std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  std::size_t count = 0;
  for (std::size_t at = text.find(term); at != std::string_view::npos; at = text.find(term, at)) {
    bool standsAlone = true;
    if (at > 0) {
      auto i = static_cast<int32_t>(at);
      UChar32 before;
      U8_PREV(s, 0, i, before);
      standsAlone = !isTermCharacter(before);
    }
    const std::size_t end = at + term.size();
    if (standsAlone && end < text.size()) {
      auto i = static_cast<int32_t>(end);
      UChar32 after;
      U8_NEXT(s, i, length, after);
      standsAlone = !isTermCharacter(after);
    }
    if (standsAlone) {
      ++count;
      at = end;
    } else {
      auto i = static_cast<int32_t>(at);
      U8_FWD_1(s, i, length);
      at = static_cast<std::size_t>(i);
    }
  }
  return count;
}

// The count by hand where it is sure to equal the pattern's, else the pattern's own.
std::optional<std::size_t> termCount(const IcuRegex& pattern, std::string_view term,
                                     std::string_view text, bool bothWellFormed) {
  if (bothWellFormed && text.size() < handCountTextLimit &&
      text.size() * term.size() < handCountWorkLimit)
    return handCount(term, text);
  return termCount(pattern, text);
}

std::optional<std::string> termLost(std::string_view given, std::string_view answer,
                                    const std::vector<std::string>& vocabulary) {
  if (vocabulary.empty())
    return std::nullopt;
  const bool givenWellFormed = isWellFormed(given), answerWellFormed = isWellFormed(answer);
  for (const auto& raw : vocabulary) {
    auto term = TextTrim::blanks(raw);
    if (term.empty())
      continue;
    const auto pattern = termPattern(term);
    if (!pattern)
      continue;
    const bool wellFormed = isWellFormed(term);
    auto inGiven = termCount(*pattern, term, given, wellFormed && givenWellFormed);
    auto inAnswer = termCount(*pattern, term, answer, wellFormed && answerWellFormed);
    if (inGiven && inAnswer && *inGiven >= 1 && *inAnswer < *inGiven)
      return "term-lost";
  }
  return std::nullopt;
}

bool isSignOffWord(std::string_view w) {
  return w == "cheers" || w == "thanks" || w == "thank" || w == "regards" || w == "sincerely";
}

// Counts the answer's words that were not said, for chats and e-mails.
bool tooManyWordsAdded(const Words& inWords, const Words& outWords, const TextWordSet& allowed,
                       bool email) {
  std::unordered_map<std::string, std::size_t> said;
  for (const auto& w : inWords)
    ++said[w];
  std::size_t count = 0;
  for (const auto& w : outWords) {
    if (allowed.count(w) || w == "and" || startsWithNumeric(w) || numberWordValue(w))
      continue;
    if (auto it = said.find(w); it != said.end() && it->second > 0) {
      --it->second;
      continue;
    }
    if (!email || !isStopWord(w))
      ++count;
  }
  const std::size_t n = inWords.size();
  if (email)
    return n >= 16 ? count > n / 8 : count >= 3;
  return n >= 12 ? count > n / 6 : count >= 2;
}

std::optional<std::string> numbersChanged(std::string_view given, std::string_view answer,
                                          std::string_view pocket, const TextWordSet& inSet,
                                          const Words& inWords, const Words& outWords) {
  const auto numbersIn = pocket == "code"
                             ? numberValues(AnswerPatterns::pronounOne().replaceAll(given, "$1$2"))
                             : numberValues(given, inWords);
  const auto numbersOut = numberValues(answer, outWords);
  const TextWordSet out(numbersOut.begin(), numbersOut.end());
  const TextWordSet in(numbersIn.begin(), numbersIn.end());
  TextWordSet pairs;
  for (std::size_t i = 0; i + 1 < numbersIn.size(); ++i)
    pairs.insert(numbersIn[i] + numbersIn[i + 1]);
  for (std::size_t i = 0; i < numbersIn.size(); ++i) {
    const auto& v = numbersIn[i];
    if (out.count(v))
      continue;
    if (i + 1 < numbersIn.size() && out.count(v + numbersIn[i + 1]))
      continue;
    if (i > 0 && out.count(numbersIn[i - 1] + v))
      continue;
    return "number-lost";
  }
  TextWordSet extras;
  if (inSet.count("half"))
    extras.insert("30");
  if (inSet.count("quarter"))
    extras.insert({"15", "45"});
  if (inSet.count("noon") || inSet.count("midday"))
    extras.insert("12");
  for (const auto& v : numbersOut)
    if (!in.count(v) && !pairs.count(v) && !extras.count(v))
      return "number-added";
  return std::nullopt;
}

std::string percentTag(std::size_t kept, std::size_t total) {
  const double share = static_cast<double>(kept) / static_cast<double>(total);
  return "dropped-" + std::to_string(std::lround(share * 100.0)) + "pct";
}

std::optional<std::string> contentChanged(const Words& inWords, const Words& outWords,
                                          std::string_view pocket, bool compresses,
                                          const TextWordSet& allowed) {
  const auto keptIn = contentStems(inWords);
  const auto keptOut = contentStems(outWords);
  const TextWordSet inStems(keptIn.begin(), keptIn.end());
  const TextWordSet outStems(keptOut.begin(), keptOut.end());
  const auto limits = keptAndAddedLimits(pocket, compresses);

  if (!keptIn.empty()) {
    const std::size_t from = keptIn.size() > 3 ? keptIn.size() - 3 : 0;
    bool anyKept = false;
    for (std::size_t i = from; i < keptIn.size() && !anyKept; ++i)
      anyKept = outStems.count(keptIn[i]) > 0;
    if (!anyKept)
      return "tail-lost";
  }
  if (inStems.size() >= 3) {
    std::size_t kept = 0;
    for (const auto& s : inStems)
      kept += outStems.count(s);
    // Compared in whole numbers where the share is exact, so 0.85 means 85 %.
    if (static_cast<double>(kept) < limits.minKept * static_cast<double>(inStems.size()) - 1e-9)
      return percentTag(kept, inStems.size());
  }
  auto allowedStemList = stemsOf(allowed);
  TextWordSet allowedStems(allowedStemList.begin(), allowedStemList.end());
  allowedStems.insert({"decision", "action", "note"});
  std::size_t added = 0;
  for (const auto& s : outStems)
    if (!inStems.count(s) && !allowedStems.count(s))
      ++added;
  const double limit = std::ceil(limits.maxAdded * static_cast<double>(outStems.size()) - 1e-9);
  if ((limit < 3 && added >= 4) || (limit >= 3 && static_cast<double>(added) > limit))
    return "added-" + std::to_string(added);
  return std::nullopt;
}

} // namespace

KeptAndAddedLimits keptAndAddedLimits(std::string_view pocket, bool compresses) {
  KeptAndAddedLimits limits{0.7, 0.35};
  if (pocket == "text")
    limits = {0.85, 0.25};
  else if (pocket == "note")
    limits = {0.8, 0.3};
  else if (pocket == "list")
    limits = {0.6, 0.35};
  else if (pocket == "social")
    limits = {0.65, 0.4};
  else if (pocket == "meeting" || pocket == "code")
    limits = {0.6, 0.4};
  if (compresses)
    limits.minKept = 0.45;
  return limits;
}

std::optional<std::string> speakerLabel(std::string_view answer) {
  auto firstLine = answer.substr(0, answer.find('\n'));
  auto colon = firstLine.find(':');
  if (colon == std::string_view::npos)
    return std::nullopt;
  auto before = TextTrim::blanks(firstLine.substr(0, colon));
  const auto words = wordTokens(before);
  if (words.size() != 1 || before.find_first_of(" \t") != std::string_view::npos)
    return std::nullopt;
  return words.front();
}

namespace {

// The edit distance of two sequences of characters, one row at a time.
template <class Characters> std::size_t editDistanceOf(const Characters& x, const Characters& y) {
  std::vector<std::size_t> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j)
    row[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

} // namespace

std::size_t editDistance(std::string_view a, std::string_view b) {
  // Simple texts are compared byte by byte; others character by character.
  if (Graphemes::oneCharacterPerByte(a) && Graphemes::oneCharacterPerByte(b))
    return editDistanceOf(a, b);
  return editDistanceOf(Graphemes::split(a), Graphemes::split(b));
}

bool nearMatch(std::string_view word, const std::vector<std::string>& words) {
  const bool simpleWord = Graphemes::oneCharacterPerByte(word);
  const std::size_t length = simpleWord ? word.size() : Graphemes::count(word);
  const std::size_t allowed = length > 4 ? 2 : 1;
  for (const auto& w : words) {
    // Two simple texts whose lengths differ by more than the allowance are further apart.
    if (simpleWord && Graphemes::oneCharacterPerByte(w) &&
        (w.size() > length ? w.size() - length : length - w.size()) > allowed)
      continue;
    if (editDistance(word, w) <= allowed)
      return true;
  }
  if (words.size() < 2)
    return false;
  // `word` is the words from `i` on run together, `count` of them.
  auto joins = [&](std::size_t i, std::size_t count) {
    std::string_view rest = word;
    for (std::size_t k = i; k < i + count; ++k) {
      if (!rest.starts_with(words[k]))
        return false;
      rest.remove_prefix(words[k].size());
    }
    return rest.empty();
  };
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (joins(i, 2))
      return true;
    if (i + 2 < words.size() && joins(i, 3))
      return true;
  }
  return false;
}

std::string punctuationMarks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c == '.' || c == '?' || c == '!' || c == ',' || c == ';' || c == ':' || c == '\n')
      out += c;
  return out;
}

std::optional<std::string> guardReason(std::string_view given, std::string_view answer,
                                       std::string_view pocket,
                                       const std::vector<std::string>& vocabulary,
                                       const std::optional<std::string>& userName,
                                       bool compresses) {
  const Words outWords = wordTokens(answer);
  const Words inWords = wordTokens(given);
  const TextWordSet outSet = setOf(outWords), inSet = setOf(inWords);
  const TextWordSet nameWords = userName ? setOf(wordTokens(*userName)) : TextWordSet{};
  TextWordSet allowed = {"hi", "hey", "hello", "dear", "i"};

  if (outWords.empty())
    return "empty";
  const std::string lowerAnswer = TextFolding::lowercased(answer);
  for (auto marker : {"<dictation", "dictation>", "spelling list", "destination guide",
                      "the dictation", "the speaker"})
    if (lowerAnswer.find(marker) != std::string::npos)
      return "prompt-leak";
  const std::string lowerGiven = TextFolding::lowercased(TextTrim::whitespace(given));
  std::string_view opening;
  if (startsWithAny(lowerAnswer,
                    {"here's", "here is", "i'm sorry", "i am sorry", "as an ai", "i can't",
                     "i cannot", "okay, here", "ok, here", "of course", "rewritten",
                     "the rewritten", "i'd be happy", "i would be happy"},
                    &opening) &&
      !lowerGiven.starts_with(opening))
    return "preamble";
  const std::string& first = outWords.front();
  if ((first == "sure" || first == "certainly") && givenOpensOtherwise(inWords, first))
    return "preamble";
  if ((first == "yes" || first == "yep" || first == "yeah" || first == "no" || first == "nope") &&
      givenOpensOtherwise(inWords, first))
    return "reply";
  static const TextWordSet speakerLabels = {"speaker",   "me",         "user",
                                            "dictation", "transcript", "transcription",
                                            "message",   "rewrite",    "output"};
  if (auto label = speakerLabel(answer); label &&
                                         (speakerLabels.count(*label) || nameWords.count(*label)) &&
                                         givenOpensOtherwise(inWords, *label))
    return "speaker-label";
  for (const auto& w : outSet)
    if (isSignOffWord(w) && !inSet.count(w))
      return "signoff-added";
  if (auto lost = termLost(given, answer, vocabulary))
    return lost;

  Words vocabularyWords;
  for (const auto& term : vocabulary)
    for (auto& w : wordTokens(term))
      vocabularyWords.push_back(std::move(w));
  const Words vocabInAnswer = wordsInSet(vocabularyWords, outSet);
  for (const auto& name : protectedTerms(given)) {
    if (outSet.count(name))
      continue;
    bool respelled = false;
    for (const auto& v : vocabInAnswer)
      if ((respelled = nearMatch(v, {name})))
        break;
    if (!respelled)
      return "name-lost";
  }
  if (pocket == "email")
    for (const auto& w : inSet)
      if (isSignOffWord(w)) {
        allowed.insert(nameWords.begin(), nameWords.end());
        break;
      }
  Words missing;
  for (const auto& w : inWords)
    if (!outSet.count(w))
      missing.push_back(w);
  for (const auto& v : vocabularyWords)
    if (nearMatch(v, missing))
      allowed.insert(v);

  if ((pocket == "text" || pocket == "email") && !compresses &&
      tooManyWordsAdded(inWords, outWords, allowed, pocket == "email"))
    return "words-added";

  std::unordered_set<std::string> inStemSet;
  for (const auto& w : inSet) // the stems of the words said, each word once
    inStemSet.insert(stem(w));
  for (const auto& name : protectedTerms(answer))
    if (!inSet.count(name) && !inStemSet.count(stem(name)) && !allowed.count(name))
      return "name-added";

  if (pocket == "list")
    if (auto lost = listDetailLost(given, answer))
      return lost;

  TextWordSet userTerms = nameWords;
  userTerms.insert(vocabularyWords.begin(), vocabularyWords.end());
  for (const auto& w : userTerms)
    if (!w.empty() && outSet.count(w) && !inSet.count(w) && !allowed.count(w))
      return std::string(termAddedTag);

  if (auto changed = numbersChanged(given, answer, pocket, inSet, inWords, outWords))
    return changed;

  if ((pocket == "email" || pocket == "text" || pocket == "note") && isQuestion(given) &&
      answer.find('?') == std::string_view::npos)
    return "question-lost";
  if (outWords.size() > 2 * inWords.size() + 20)
    return "too-long";
  if (outWords.size() >= 35 && punctuationMarks(answer).size() * 35 < outWords.size())
    return "run-on";
  return contentChanged(inWords, outWords, pocket, compresses, allowed);
}

} // namespace orv::OnDeviceStyler
