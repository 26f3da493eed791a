/*
 * Works on the text of a message one line at a time: it recognises lines that introduce an answer
 * or only greet, breaks run-on thoughts and sentences apart, adds missing question marks and
 * writes a greeting. splitThoughts, sentencePerLine and fixQuestionMarks go through eachLine,
 * which keeps the line breaks already there. splitThoughts ends a thought with ". ", a place where
 * sentenceLines can cut, so it has to run first if the new sentence is to get its own line. The
 * word lists are lower case because they are compared with lowered text.
 */
#include "app/styles/text/PersonLines.h"

#include "app/styles/text/StyleText.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"
#include "base/TimeZoneName.h"

#include <algorithm>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/timezone.h>

namespace orv::OnDeviceStyler {
namespace {

using namespace StyleText;

bool containsAny(std::string_view text, const std::vector<std::string>& parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [&](const std::string& p) { return text.find(p) != std::string_view::npos; });
}

// Joins the results with one line feed between them. f may return line feeds of its own, as
// sentenceLines does when it cuts a line.
template <class F> std::string eachLine(std::string_view text, F f) {
  std::string out;
  bool first = true;
  for (auto line : splitLines(text)) {
    if (!first)
      out += '\n';
    out += f(line);
    first = false;
  }
  return out;
}

// Words lower-cased and trimmed of punctuation.
std::vector<std::string> bareWords(std::string_view text) {
  std::vector<std::string> out;
  for (auto w : spaceWords(text))
    out.push_back(lowered(trimPunctuation(w)));
  return out;
}

bool isLetterOrDigit(std::string_view character) {
  return CharacterClass::isLetterOrNumber(CharacterClass::first(character));
}

// The hour of the moment in the current time zone.
int hourOf(WallTime moment) {
  const auto zoneName = TimeZoneName::current();
  std::unique_ptr<icu::TimeZone> zone(
      icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneName)));
  UErrorCode status = U_ZERO_ERROR;
  // createInstance adopts the zone, so the unique_ptr has to let go of it first. A failure here or
  // in the calls below gives hour 0, which timeOfDayGreeting reads as morning.
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone.release(), status));
  if (U_FAILURE(status))
    return 0;
  const double millis = double(
      std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count());
  calendar->setTime(millis, status);
  const int hour = calendar->get(UCAL_HOUR_OF_DAY, status);
  return U_FAILURE(status) ? 0 : hour;
}

// ICU's title-casing of one word ("morning" gives "Morning").
std::string titleCased(const std::string& word) {
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(word);
  text.toTitle(nullptr);
  std::string out;
  text.toUTF8String(out);
  return out;
}

} // namespace

const std::vector<std::string>& preambleWords() {
  static const std::vector<std::string> words{"here",    "message", "style", "version",
                                              "rewrite", "draft",   "typed"};
  return words;
}

const std::vector<std::string>& preambleOpenings() {
  static const std::vector<std::string> words{"here is",    "here's",   "sure",     "certainly",
                                              "okay, here", "ok, here", "of course"};
  return words;
}

const std::vector<std::string>& leadWords() {
  static const std::vector<std::string> words{"also", "and", "so", "but", "oh"};
  return words;
}

const std::vector<std::string>& questionStarters() {
  static const std::vector<std::string> words{
      "can",  "could", "would", "will", "are", "do",  "does",  "did",    "have", "has",
      "what", "when",  "where", "why",  "how", "who", "shall", "should", "any"};
  return words;
}

const std::vector<std::string>& whWords() {
  static const std::vector<std::string> words{"what", "when", "where", "why", "how", "who"};
  return words;
}

const std::vector<std::string>& whFollowers() {
  static const std::vector<std::string> words{
      "do",   "does",   "did",   "is",   "are", "was",  "were",  "can",  "could", "would",
      "will", "should", "shall", "have", "has", "time", "about", "else", "much",  "many"};
  return words;
}

const std::vector<std::string>& subjects() {
  static const std::vector<std::string> words{"you", "we", "i",  "they",  "he",   "she",
                                              "it",  "u",  "ya", "there", "that", "this"};
  return words;
}

// The opening words stand in a lookahead, so they stay outside the match and begin the next
// sentence, while the comma, the blanks and a joining "and" or "&" are matched and dropped. The
// closing \b keeps "he" from matching in "hello".
const IcuRegex& newThoughtPattern() {
  static const IcuRegex pattern = IcuRegex::compile(
      R"(,\s+(?:and\s+|&\s+)?(?=(?:also|can you|could you|would you|will you|are we|are you|do you|did you|have you|is it|I|he|she|they|we|what do you|when can|let me know|any thoughts|keen to|hope)\b))",
      IcuRegex::caseInsensitive);
  return pattern;
}

bool isPreambleLine(std::string_view line) {
  const std::string l = lowered(line);
  // A colon at the end and one listed word anywhere in a line of at most 90 characters are enough.
  // The second test needs no colon, but wants a stock opening together with "style" or "message",
  // so "Sure, see you at six" is not a preamble.
  if (l.ends_with(":") && Graphemes::count(l) <= 90 && containsAny(l, preambleWords()))
    return true;
  const bool opens = std::any_of(preambleOpenings().begin(), preambleOpenings().end(),
                                 [&](const std::string& o) { return l.starts_with(o); });
  return opens && (l.find("style") != std::string::npos || l.find("message") != std::string::npos);
}

// Text without a letter or number gives an empty key, so two such lines have equal keys.
std::string lineKey(std::string_view text) {
  const std::string lower = lowered(text);
  std::string out;
  for (auto c : Graphemes::split(lower))
    if (isLetterOrDigit(c))
      out.append(c);
  return out;
}

bool isGreetingLine(std::string_view line, std::string_view addressee) {
  auto match = PersonStyleHabits::greetingPattern().firstMatch(line);
  if (!match)
    return false;
  const std::string_view rest = trimBlanks(line.substr(match->range.end));
  const auto words = spaceWords(trimPunctuation(rest));
  if (words.empty())
    return true;
  if (words.size() > 3 || rest.ends_with("?"))
    return false;
  // Without "!" or "," at the end, one of the words has to be the addressee: for "Sam", "Hey Sam"
  // passes and "Hey quick one" does not.
  if (rest.ends_with("!") || rest.ends_with(","))
    return true;
  const std::string name = lowered(addressee);
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view w) { return lowered(trimPunctuation(w)) == name; });
}

std::string splitThoughts(std::string_view text) {
  return eachLine(text, [](std::string_view line) {
    std::string out;
    size_t cursor = 0;
    for (const auto& match : newThoughtPattern().findAll(line)) {
      // Keeps the subtraction below from wrapping round should a match begin before the text
      // already written out.
      if (match.range.begin < cursor)
        continue;
      const std::string_view segment = line.substr(cursor, match.range.begin - cursor);
      if (spaceWords(segment).size() < 4)
        continue;
      out.append(segment);
      out += ". ";
      const std::string_view next = Graphemes::prefix(line.substr(match.range.end), 1);
      // The letter is written out in upper case, so cursor has to move past the original or it
      // would appear twice.
      if (!next.empty() && CharacterClass::isLowercase(next) && CharacterClass::isLetter(next)) {
        out += TextFolding::uppercased(next);
        cursor = match.range.end + next.size();
      } else {
        cursor = match.range.end;
      }
    }
    out.append(line.substr(cursor));
    return out;
  });
}

// Cuts a line after ".", "!", "?" or an emoji and joins the trimmed pieces with the separator.
// "See you at five. Bring the keys." gives two pieces, while a line that yields fewer than two
// comes back exactly as it was, outer blanks included.
std::string sentenceLines(std::string_view line, std::string_view separator) {
  if (trimBlanks(line).empty())
    return std::string(line);
  const auto characters = Graphemes::split(line);
  std::vector<std::string> sentences;
  std::string piece;
  size_t length = 0;
  auto cut = [&] {
    sentences.emplace_back(trimBlanks(piece));
    piece.clear();
    length = 0;
  };
  for (size_t i = 0; i < characters.size(); ++i) {
    const std::string_view c = characters[i];
    piece.append(c);
    ++length;
    // The end of the line counts as a blank. A mark with anything else after it does not cut, so
    // "3.5" stays whole and an emoji typed straight after "!" stays with its sentence.
    const std::string_view next = i + 1 < characters.size() ? characters[i + 1] : " ";
    if (next != " ")
      continue;
    if (c == "." || c == "!" || c == "?") {
      // Two or more dots are a pause, not an end. A piece under 12 characters keeps growing, so
      // "Ok." stays with the sentence after it.
      if (!piece.ends_with("..") && length >= 12)
        cut();
    } else if (PersonStyleHabits::isEmoji(c) && length >= 12) {
      cut();
    }
  }
  if (!trimBlanks(piece).empty())
    sentences.emplace_back(trimBlanks(piece));
  if (sentences.size() < 2)
    return std::string(line);
  std::string out;
  for (size_t i = 0; i < sentences.size(); ++i) {
    if (i)
      out.append(separator);
    out += sentences[i];
  }
  return out;
}

std::string sentencePerLine(std::string_view text, const PersonStyleHabits& habits) {
  if (!habits.linePerThought)
    return std::string(text);
  // The separator goes only between sentences cut from the same line; eachLine still joins the
  // original lines with a single line feed.
  const std::string_view separator = habits.blankLineBetween ? "\n\n" : "\n";
  return eachLine(text, [&](std::string_view line) { return sentenceLines(line, separator); });
}

// Closing blanks and emoji are set aside in tail so that the mark lands after the last word: "can
// you call me 🙂" becomes "can you call me? 🙂". A line is changed only if its opening words have
// the shape of a question.
std::string questionMarkLine(std::string_view line) {
  std::string_view s = trimBlanks(line);
  std::string tail;
  while (!s.empty()) {
    const std::string_view last = Graphemes::suffix(s, 1);
    if (last != " " && last != "\uFE0F" && !PersonStyleHabits::isEmoji(last))
      break;
    tail.insert(0, last);
    s.remove_suffix(last.size());
  }
  if (s.empty())
    return std::string(line);
  const auto words = bareWords(s);
  // words keeps the lead word and question loses it, so "and can you call" is judged from "can",
  // while the three-word minimum below still counts "and".
  std::vector<std::string> question(words.begin(), words.end());
  if (!words.empty() && listContains(leadWords(), words.front()))
    question.erase(question.begin());
  if (question.size() < 2 || words.size() < 3 || !listContains(questionStarters(), question[0]))
    return std::string(line);
  const std::string& starter = question[0];
  const bool shaped = listContains(whWords(), starter) ? listContains(whFollowers(), question[1])
                      : starter == "any"               ? true
                                                       : listContains(subjects(), question[1]);
  if (!shaped)
    return std::string(line);
  const std::string_view last = Graphemes::suffix(s, 1);
  if (isLetterOrDigit(last))
    return std::string(s) + "?" + tail;
  // A single full stop is exchanged for the question mark. A line ending in "..", "!" or "?" falls
  // through unchanged, as does one that already has a question mark earlier on.
  if (last == "." && !s.ends_with("..") && s.find('?') == std::string_view::npos)
    return std::string(s.substr(0, s.size() - 1)) + "?" + tail;
  return std::string(line);
}

std::string fixQuestionMarks(std::string_view text) {
  return eachLine(text, [](std::string_view line) { return questionMarkLine(line); });
}

std::string timeOfDayGreeting(const PersonStyleHabits& habits,
                              const std::optional<std::string>& addressee, WallTime moment) {
  const int hour = hourOf(moment);
  // Hours 0 to 11 are morning, 12 to 16 afternoon and the rest evening, so 3 am still gets
  // "morning".
  const std::string part = hour < 12 ? "morning" : hour < 17 ? "afternoon" : "evening";
  const std::string partWord = habits.capitalisesTimeOfDay ? titleCased(part) : part;
  std::string greeting;
  // Without "Good " the time of day opens the message and is capitalised whatever
  // capitalisesTimeOfDay says. That setting matters only after "Good ", which is also the fallback
  // when no greeting word is known.
  if (habits.greetsWithTimeOfDay)
    greeting = habits.greetsWithGood ? "Good " + partWord : titleCased(part);
  else if (habits.greetingWord)
    greeting = TextFolding::capitalisedFirst(*habits.greetingWord);
  else
    greeting = "Good " + partWord;
  // A full stop is never used after the greeting; it turns into "!".
  const std::string punctuation =
      habits.greetingPunctuation == "." ? "!" : habits.greetingPunctuation;
  if (addressee && !addressee->empty())
    greeting += " " + *addressee;
  return greeting + punctuation;
}

} // namespace orv::OnDeviceStyler
