/*
 * Splits a dictated text into greeting, body and sign-off, and removes from a model's answer the
 * email parts the speaker did not say. emailParts works on word spans and narrows the text from
 * both ends. stripEmailFrame works on the answer's lines: greeting first, then trailing lines,
 * then a closing sentence, then an opening pleasantry. The lighter dropAdded functions look at the
 * given words first and leave the answer alone if those hold a greeting or thanks.
 * restoreQuestionLead goes the other way and puts back two lost words. The functions share only
 * constant tables and expressions.
 */
#include "app/dictation/text/EmailFrame.h"

#include "app/dictation/text/Greetings.h"
#include "app/dictation/text/Questions.h"
#include "app/dictation/text/SentenceCapitals.h"
#include "app/dictation/text/StylerPatterns.h"
#include "app/dictation/text/StylerSpan.h"
#include "app/dictation/text/WordTokens.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/IcuRegex.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"

namespace orv::OnDeviceStyler {
namespace {

// Longer phrases stand before the short ones they end with, because emailParts takes the first
// phrase that fits at the end. With "regards" ahead of "kind regards", the word "kind" would stay
// in the body.
const std::vector<std::string_view>& signOffPhrases() {
  static const std::vector<std::string_view> phrases = {"thank you so much",
                                                        "thanks so much",
                                                        "thanks in advance",
                                                        "thanks a lot",
                                                        "thanks heaps",
                                                        "thanks again",
                                                        "thanks mate",
                                                        "cheers mate",
                                                        "many thanks",
                                                        "with thanks",
                                                        "kind regards",
                                                        "warm regards",
                                                        "best regards",
                                                        "best wishes",
                                                        "all the best",
                                                        "yours sincerely",
                                                        "yours faithfully",
                                                        "talk soon",
                                                        "speak soon",
                                                        "chat soon",
                                                        "take care",
                                                        "nga mihi",
                                                        "ng\u0101 mihi",
                                                        "thank you",
                                                        "regards",
                                                        "sincerely",
                                                        "cheers",
                                                        "thanks",
                                                        "best"};
  return phrases;
}

// These phrases also end ordinary sentences, such as "this one is best", so emailParts accepts
// them only with the user's name behind them.
bool needsName(std::string_view phrase) {
  return phrase == "best" || phrase == "take care";
}

// Sees a single word, so "kia" and "good" stand for the openings of "kia ora" and "good morning".
bool isSpokenGreetingOpener(std::string_view w) {
  return w == "hi" || w == "hey" || w == "hello" || w == "hiya" || w == "gday" || w == "kia" ||
         w == "good";
}

// The phrase is compared with the start of a lower-cased line. The key is the one word that, if
// spoken anywhere in the dictation, keeps such a line in the answer.
struct Closing {
  std::string_view phrase;
  std::string_view key;
};

const Closing closings[] = {{"looking forward", "forward"},
                            {"look forward", "forward"},
                            {"hope this helps", "hope"},
                            {"hope that helps", "hope"},
                            {"have a great", "great"},
                            {"have a good", "good"},
                            {"have a nice", "nice"},
                            {"let me know if you have any", "questions"},
                            {"feel free", "free"},
                            {"please let me know if", "know"},
                            {"thank you for considering", "considering"},
                            {"thanks for considering", "considering"},
                            {"thank you for your time", "time"},
                            {"thanks for your time", "time"}};

const std::string_view pleasantryOpeners[] = {
    "i hope you", "hope you", "i hope this", "hope this", "i trust", "i hope all", "hope all"};

const IcuRegex& greetingAtStart() {
  // Only general words such as "there" or "team" may follow the greeting, so "Hi Dave," does not
  // match. The lookahead stops "hi" from matching the start of "high", and punctuation or a line
  // break must close the greeting.
  static const IcuRegex re =
      IcuRegex::compile("^(?:hi|hey|hello|hiya|g'?day|kia ora|good (?:morning|afternoon|evening))"
                        "(?![\\p{L}])(?:\\s+(?:there|mate|team|all|everyone|guys))?\\s*"
                        "(?:[,!.]+[ \\t]*\\n*|\\n+)",
                        IcuRegex::caseInsensitive);
  return re;
}

const IcuRegex& greetingWithName() {
  // Up to 30 characters may stand between the greeting and its comma or exclamation mark, which
  // lets names through; a line break among them rules the match out.
  static const IcuRegex re = IcuRegex::compile(
      "^[ \\t]*(?:hi|hey|hello|hiya|dear|g'?day|kia ora|good (?:morning|afternoon|evening))"
      "(?![\\p{L}])[^,!\\n]{0,30}[,!][ \\t]*",
      IcuRegex::caseInsensitive);
  return re;
}

const IcuRegex& signOffAtEnd() {
  // The sign-off must begin on a new line, so thanks within the last sentence stay. One further
  // line that starts with a letter may follow as the name.
  static const IcuRegex re = IcuRegex::compile(
      "\\n+[ \\t]*(?:cheers|thanks|thank you|regards|kind regards|best regards|best|many thanks|"
      "warm regards|sincerely)[ \\t]*[,.!]?[ \\t]*(?:\\n+[ \\t]*[\\p{L}][\\p{L} .'’-]{0,40})?"
      "[ \\t]*$",
      IcuRegex::caseInsensitive);
  return re;
}

std::unordered_set<std::string> wordSet(std::string_view text) {
  auto words = wordTokens(text);
  return {words.begin(), words.end()};
}

// Removes the separators left where the greeting and sign-off were cut away. The full stop is not
// in the set, so the body keeps its sentence end.
std::string_view trimBody(std::string_view text) {
  return TextTrim::characters(text, U" ,;:\n");
}

// Text that is empty or ends in a line break yields a final empty line, so joinLines gives back
// exactly the same text.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (true) {
    auto end = text.find('\n', at);
    lines.emplace_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos)
      break;
    at = end + 1;
  }
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i)
      out += '\n';
    out += lines[i];
  }
  return out;
}

bool allIn(const std::vector<std::string>& words, const std::unordered_set<std::string>& set) {
  for (const auto& w : words)
    if (!set.count(w))
      return false;
  return true;
}

// The sentence boundaries of a text (blanks after . ! ?).
std::vector<RegexMatch> boundaries(std::string_view text) {
  return StylerPatterns::sentenceBoundary().findAll(text);
}

} // namespace

EmailParts emailParts(std::string_view text, const std::optional<std::string>& userName) {
  const auto spans = Span::of(text);
  EmailParts parts;
  // Counts spans, not bytes: it is also the index of the first span after the greeting.
  std::size_t greetingEnd = 0;
  if (auto greeting = parseGreeting(text, spans)) {
    parts.greeting = greeting->line;
    greetingEnd = greeting->consumed;
  }
  std::optional<std::string> userFirst;
  if (userName) {
    auto words = wordTokens(*userName);
    if (!words.empty())
      userFirst = words.front();
  }

  std::optional<std::size_t> signOffStart;
  // k is the number of words after the sign-off phrase: none is tried first, then one or two for a
  // name.
  for (std::size_t k = 0; k <= 2 && !signOffStart; ++k) {
    if (spans.size() < k)
      break;
    const std::size_t end = spans.size() - k;
    for (auto phrase : signOffPhrases()) {
      const auto words = phraseWords(phrase);
      // The first test keeps the unsigned subtraction from wrapping. The second leaves at least
      // one word for the body: in "hi dave thanks" the greeting uses two spans and "thanks" would
      // start at 2, so it stays in the body.
      if (words.size() > end || end - words.size() <= greetingEnd)
        continue;
      const std::size_t start = end - words.size();
      bool same = true;
      for (std::size_t i = 0; i < words.size() && same; ++i)
        same = spans[start + i].word == words[i];
      if (!same)
        continue;
      if (k == 0) {
        if (needsName(phrase))
          continue;
      } else {
        // Only the first word after the phrase is checked against the user's first name; a second
        // is taken along as it is. For a user called Sam, "see you friday cheers sam lee" matches
        // at k = 2 and is signed "Sam Lee".
        auto after = wordTokens(spans[end].word);
        if (!userFirst || after.empty() || after.front() != *userFirst)
          continue;
        std::string name;
        for (std::size_t i = end; i < spans.size(); ++i) {
          if (!name.empty())
            name += ' ';
          name += TextFolding::capitalisedFirst(spans[i].word);
        }
        parts.signedName = name;
      }
      // The sign-off is written from the table, not from the spoken words.
      parts.signOff = TextFolding::capitalisedFirst(phrase);
      signOffStart = start;
      break;
    }
  }

  // When the greeting uses up every span, both ends fall on the text's end and the body stays
  // empty.
  const std::size_t from =
      greetingEnd < spans.size() ? spans[greetingEnd].range.begin : text.size();
  const std::size_t to = signOffStart ? spans[*signOffStart].range.begin : text.size();
  if (from < to)
    parts.body = std::string(trimBody(text.substr(from, to - from)));
  return parts;
}

std::string dropAddedGreeting(std::string_view answer, std::string_view given) {
  const auto givenWords = wordTokens(given);
  if (!givenWords.empty() && isSpokenGreetingOpener(givenWords.front()))
    return std::string(answer);
  auto match = greetingAtStart().firstMatch(answer);
  if (!match)
    return std::string(answer);
  auto rest = TextTrim::whitespace(answer.substr(match->range.end));
  // An answer that is nothing but a greeting is kept rather than emptied.
  if (rest.empty())
    return std::string(answer);
  return capitaliseSentenceStarts(rest);
}

std::string dropAddedSignOff(std::string_view answer, std::string_view given) {
  // One of these words anywhere in the dictation is enough to keep the sign-off, even in "thanks
  // for the file".
  for (const auto& w : wordTokens(given))
    if (w == "cheers" || w == "thanks" || w == "thank" || w == "regards" || w == "sincerely" ||
        w == "best")
      return std::string(answer);
  auto match = signOffAtEnd().firstMatch(answer);
  if (!match)
    return std::string(answer);
  return std::string(TextTrim::whitespace(answer.substr(0, match->range.begin)));
}

// Accepts a phrase alone or followed by up to three words that all belong to the user's name. With
// no name known, only the bare phrase passes.
bool isSignOffLine(std::string_view line, const std::unordered_set<std::string>& nameWords) {
  const auto words = wordTokens(line);
  for (auto phrase : signOffPhrases()) {
    if (!startsWithPhrase(words, phrase))
      continue;
    const std::size_t used = phraseWords(phrase).size();
    if (words.size() - used > 3)
      continue;
    bool allNames = true;
    for (std::size_t i = used; i < words.size() && allNames; ++i)
      allNames = nameWords.count(words[i]) > 0;
    if (allNames)
      return true;
  }
  return false;
}

// "Let me know if you have any questions" counts as added unless the speaker said "questions".
bool isAddedClosing(std::string_view line, const std::unordered_set<std::string>& spokenWords) {
  const std::string lower = TextFolding::lowercased(TextTrim::blanks(line));
  for (const auto& closing : closings)
    if (lower.starts_with(closing.phrase) && !spokenWords.count(std::string(closing.key)))
      return true;
  return false;
}

// Takes one to three words that each begin with a capital: "Sam Lee" passes, "Call Bob tomorrow"
// fails on its last word.
bool looksLikeNameLine(std::string_view line) {
  if (line.find_first_of(".?!:") != std::string_view::npos)
    return false;
  std::size_t words = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    auto end = line.find(' ', at);
    if (end == std::string_view::npos)
      end = line.size();
    if (end > at) {
      if (!CharacterClass::isUppercase(Graphemes::prefix(line.substr(at, end - at), 1)))
        return false;
      ++words;
    }
    at = end + 1;
  }
  return words >= 1 && words <= 3;
}

// Can leave the list empty, so callers must check before they use its first or last line.
void trimBlankEdgeLines(std::vector<std::string>& lines) {
  while (!lines.empty() && TextTrim::whitespace(lines.back()).empty())
    lines.pop_back();
  std::size_t first = 0;
  while (first < lines.size() && TextTrim::whitespace(lines[first]).empty())
    ++first;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
}

std::string stripEmailFrame(std::string_view answer, std::string_view given,
                            const std::optional<std::string>& userName) {
  auto lines = splitLines(answer);
  trimBlankEdgeLines(lines);
  if (!lines.empty()) {
    if (auto m = greetingWithName().firstMatch(lines.front())) {
      std::string rest = lines.front().substr(m->range.end);
      // A greeting alone on its line takes the line with it; otherwise "Hi Dave, the file is
      // ready" becomes "The file is ready".
      if (TextTrim::blanks(rest).empty())
        lines.erase(lines.begin());
      else
        lines.front() = capitaliseSentenceStarts(rest);
      trimBlankEdgeLines(lines);
    }
  }

  const auto nameWords = userName ? wordSet(*userName) : std::unordered_set<std::string>{};
  const auto spokenWords = wordSet(given);
  // Works upwards from the last line. Each pass removes a line or stops, so a name goes first and
  // the sign-off above it on a later pass.
  while (!lines.empty()) {
    const auto line = TextTrim::blanks(lines.back());
    if (line.empty() || isSignOffLine(line, nameWords) || isAddedClosing(line, spokenWords)) {
      lines.pop_back();
      continue;
    }
    if (!looksLikeNameLine(line))
      break;
    // A name line goes if all its words are the user's. Any other name goes only when the nearest
    // non-blank line above is a sign-off, as with "Dave Smith" under "Kind regards".
    bool remove = allIn(wordTokens(line), nameWords);
    if (!remove) {
      // The decrement in the condition makes the scan start at the line above the last one, and
      // skips it for a single line.
      for (std::size_t i = lines.size() - 1; i-- > 0;) {
        auto above = TextTrim::blanks(lines[i]);
        if (above.empty())
          continue;
        remove = isSignOffLine(above, nameWords);
        break;
      }
    }
    if (!remove)
      break;
    lines.pop_back();
  }

  std::string text = joinLines(lines);
  // Catches a closing on the same line as the body, as in "The file is ready. Cheers, Sam".
  // Cutting where the boundary's blanks begin keeps the full stop before them.
  if (auto found = boundaries(text); !found.empty()) {
    const auto& last = found.back();
    auto sentence = std::string_view(text).substr(last.range.end);
    if (sentence.find('\n') == std::string_view::npos &&
        (isSignOffLine(sentence, nameWords) || isAddedClosing(sentence, spokenWords)))
      text.resize(last.range.begin);
  }

  // Either word in the dictation may mean the speaker voiced the pleasantry, so the whole step is
  // skipped.
  if (!spokenWords.count("hope") && !spokenWords.count("trust")) {
    const std::string lower = TextFolding::lowercased(text);
    for (auto opener : pleasantryOpeners) {
      if (!lower.starts_with(opener))
        continue;
      // The cut is measured in the text itself, because lower-casing can change byte lengths. A
      // text without a boundary is one sentence and is kept.
      if (auto first = StylerPatterns::sentenceBoundary().firstMatch(text))
        text = text.substr(first->range.end);
      break;
    }
  }
  return std::string(TextTrim::whitespace(text));
}

std::string restoreQuestionLead(std::string_view answer, std::string_view given) {
  const auto spans = Span::of(given);
  // More than two spans are needed because the third is compared below. An answer that already
  // holds a question mark is left alone.
  if (spans.size() <= 2 || !isQuestionSentence(given) || answer.find('?') != std::string_view::npos)
    return std::string(answer);
  const auto answerSpans = Span::of(answer);
  // The answer must open, from its very first byte, with the third word spoken: "Send the file"
  // for "can you send the file" becomes "Can you send the file".
  if (answerSpans.empty() || answerSpans.front().range.begin != 0 ||
      answerSpans.front().word != spans[2].word)
    return std::string(answer);
  auto piece = [&](std::size_t i) {
    return given.substr(spans[i].range.begin, spans[i].range.length());
  };
  std::string out = TextFolding::capitalisedFirst(TextFolding::lowercased(piece(0)));
  out += ' ';
  out.append(piece(1));
  out += ' ';
  // Takes a whole grapheme so that a multi-byte letter is not split. The rest is appended from its
  // original length, since the lower-case form may differ in size.
  auto first = Graphemes::prefix(answer, 1);
  out += TextFolding::lowercased(first);
  out.append(answer.substr(first.size()));
  return out;
}

} // namespace orv::OnDeviceStyler
