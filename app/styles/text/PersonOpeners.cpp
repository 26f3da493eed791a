/*
 * Takes the spoken opener and closer off a dictation and finds out who it is addressed to.
 * personBody is the main path: it runs the filler, greeting, name and small-talk steps in rounds,
 * since taking off one opener can bring another to the front, and then removes a spoken sign-off.
 * personAddressee reads the name from the same greeting, so it needs the dictation with its
 * greeting still in place. The strip functions can also be called alone, and they capitalise what
 * is left once they have removed something.
 */
#include "app/styles/text/PersonOpeners.h"

#include "app/styles/text/StyleText.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"

#include <algorithm>

namespace orv::OnDeviceStyler {
namespace {

using namespace StyleText;

constexpr std::u32string_view stopMarks = U",!. ";

std::string_view trimStopMarks(std::string_view text) {
  return TextTrim::characters(text, stopMarks);
}

// The text without its first `n` characters.
std::string_view dropCharacters(std::string_view text, size_t n) {
  return text.substr(Graphemes::prefix(text, n).size());
}

// Fillers off the front; when any went, the rest trimmed and capitalised.
std::string withoutFillers(std::string text) {
  // The pattern takes a whole run of fillers in one match, so "um, yeah so can you call" becomes
  // "Can you call". Text without a filler comes back untouched, not even trimmed.
  std::string stripped = fillerPattern().replaceAll(text, "");
  if (stripped == text)
    return text;
  return capitaliseFirst(trimBlanks(stripped));
}

bool isStopMark(std::string_view character) {
  return character == "," || character == "!" || character == ".";
}

} // namespace

const IcuRegex& fillerPattern() {
  static const IcuRegex pattern = IcuRegex::compile(
      R"(^(?:(?:um+|uh+|erm|yeah|yep|okay|ok|right|so|and so|hey mate|hey bro|mate)\b[,.!]?\s*)+)",
      IcuRegex::caseInsensitive);
  return pattern;
}

// Needs a separator before the phrase and nothing but marks and blanks after it, so a text that is
// only "cheers" stays, as does "thanks heaps" in mid-sentence.
const IcuRegex& spokenCloserPattern() {
  static const IcuRegex pattern = IcuRegex::compile(
      // Only from the start of a run of separators, taken whole: trying every position inside
      // a long run of line feeds made this quadratic.
      R"((?<![,.!\s])[,.!\s]++(cheers|cheers mate|cheers bro|thanks mate|thanks heaps|ta|catch ya|talk soon|speak soon)[.!]*\s*$)",
      IcuRegex::caseInsensitive);
  return pattern;
}

// Allows up to two more words before the closing mark or the end. "How are you today?" is taken
// off, but "How are you getting to the airport?" stays.
const IcuRegex& smallTalkPattern() {
  static const IcuRegex pattern = IcuRegex::compile(
      R"(^(how are (you|things)( doing| going)?|how('s| is) it going|how('s| is) things|hope (you're|you are) (well|good)|you good)\b(?:[ ]+[\w']+){0,2}\s*(?:[.!?,]+|$)\s*)",
      IcuRegex::caseInsensitive);
  return pattern;
}

// Looser than smallTalkPattern: it asks only whether small talk begins here and is used as a test,
// never to remove text.
const IcuRegex& smallTalkStartPattern() {
  static const IcuRegex pattern = IcuRegex::compile(
      R"(^(how are (you|things)|how('s| is) (it|things)|hope (you're|you are)|you good|good (morning|afternoon|evening))\b)",
      IcuRegex::caseInsensitive);
  return pattern;
}

const std::vector<std::string>& addresseeStopWords() {
  static const std::vector<std::string> words{
      "mate", "there", "all",  "guys",    "team",      "bro",     "everyone",
      "how",  "just",  "good", "morning", "afternoon", "evening", "hope",
      "i",    "so",    "yeah", "thanks",  "sorry",     "can",     "are",
      "is",   "quick", "the",  "we",      "you",       "hey",     "hi"};
  return words;
}

const std::vector<std::string>& addressWords() {
  static const std::vector<std::string> words{"mate", "there", "bro", "all", "guys", "team"};
  return words;
}

std::string capitaliseFirst(std::string_view text) {
  const std::string_view first = Graphemes::prefix(text, 1);
  if (first.empty() || !CharacterClass::isLowercase(first))
    return std::string(text);
  return TextFolding::uppercased(first) + std::string(text.substr(first.size()));
}

std::optional<std::string> personAddressee(std::string_view dictated) {
  const std::string text = withoutFillers(std::string(trimWhitespace(dictated)));
  auto greeting = PersonStyleHabits::greetingPattern().firstMatch(text);
  if (!greeting)
    return std::nullopt;
  // The name ends at the first blank or stop mark; with none, find_first_of gives npos and substr
  // takes all the rest.
  const std::string_view after = trimStopMarks(std::string_view(text).substr(greeting->range.end));
  const size_t end = after.find_first_of(" ,!.");
  const std::string_view piece = after.substr(0, end);
  if (piece.empty())
    return std::nullopt;
  // A name has to start with a capital and hold only letters and hyphens: "Jo-Ann" passes, a piece
  // with an apostrophe or digit does not. The stop words then rule out capitalised words such as
  // "Team".
  if (!CharacterClass::isUppercase(Graphemes::prefix(piece, 1)))
    return std::nullopt;
  for (auto c : Graphemes::split(piece))
    if (c != "-" && !CharacterClass::isLetter(c))
      return std::nullopt;
  if (listContains(addresseeStopWords(), lowered(piece)))
    return std::nullopt;
  return std::string(piece);
}

std::string stripGreetingOpener(std::string_view text, std::string_view addressee) {
  auto greeting = PersonStyleHabits::greetingPattern().firstMatch(text);
  if (!greeting)
    return std::string(text);
  std::string rest(trimBlanks(text.substr(greeting->range.end)));
  std::vector<std::string> words{lowered(addressee)};
  for (const auto& w : addressWords())
    words.push_back(w);
  bool removed = false;
  const auto pieces = spaceWords(rest);
  if (!pieces.empty() && listContains(words, lowered(trimPunctuation(pieces.front())))) {
    const std::string word(pieces.front());
    const std::string last(Graphemes::suffix(word, 1));
    rest = std::string(dropCharacters(rest, Graphemes::count(word)));
    if (isStopMark(last))
      rest = last + rest;
    removed = true;
  }
  // The original text comes back if the greeting runs straight into a sentence, as in "Hey can you
  // call". Removal needs a known address word, small talk, a stop mark or nothing at all after the
  // greeting.
  if (!smallTalkStartPattern().matchesIn(rest) && !removed && !rest.empty() &&
      !isStopMark(Graphemes::prefix(rest, 1)))
    return std::string(text);
  return capitaliseFirst(trimStopMarks(rest));
}

// With fewer than three words nothing is removed, so "Sam called" keeps its subject. Characters
// are counted off from the start of the text, so the name has to stand there with no blanks before
// it.
std::string stripLeadingName(std::string_view text, std::string_view name) {
  const auto words = spaceWords(text);
  if (words.empty() || lowered(trimPunctuation(words.front())) != lowered(name) || words.size() < 3)
    return std::string(text);
  return capitaliseFirst(trimStopMarks(dropCharacters(text, Graphemes::count(words.front()))));
}

std::string stripSmallTalk(std::string_view text) {
  const std::string stripped = smallTalkPattern().replaceAll(text, "");
  // rest is a view into stripped, which has to outlive it. Blanks and emoji at the front go even
  // when no small talk was found.
  std::string_view rest = stripped;
  for (auto c : Graphemes::split(stripped)) {
    if (c != " " && c != "\uFE0F" && !PersonStyleHabits::isEmoji(c))
      break;
    rest.remove_prefix(c.size());
  }
  return capitaliseFirst(trimBlanks(rest));
}

std::string personBody(std::string_view dictated, std::string_view addressee,
                       const PersonStyleHabits& habits) {
  std::string text(trimWhitespace(dictated));
  // Stops at the first round that changes nothing, and after five at the latest. "Um, hey Sam,
  // yeah can you call" loses "Um", the greeting and the name in the first round and "yeah" in the
  // second; the third finds nothing.
  for (int pass = 0; pass < 5; ++pass) {
    const std::string start = text;
    text = withoutFillers(std::move(text));
    text = stripGreetingOpener(text, addressee);
    text = stripLeadingName(text, addressee);
    // Small talk is taken off only when the person's habits include an opening line; otherwise it
    // stays in the body.
    if (habits.openingLine)
      text = stripSmallTalk(text);
    if (text == start)
      break;
  }
  // The sign-off goes before the last trim: "Can you call. Cheers" ends as "Can you call".
  text = spokenCloserPattern().replaceAll(text, "");
  return capitaliseFirst(trimWhitespaceAnd(text, U",."));
}

} // namespace orv::OnDeviceStyler
