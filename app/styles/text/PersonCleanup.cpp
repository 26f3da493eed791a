/*
 * Turns a raw model reply into the finished text through a fixed chain of edits in which later
 * steps rely on earlier ones. cleanPersonOutput first edits the whole text, then a vector of lines
 * that the small helpers cut from the top and a loop cuts from the bottom, then the joined text
 * again for wording, lines, questions, closers and emoji. The samples and habits decide what
 * counts as the person's own writing, while the dictated body and the addressee go to the steps
 * that compare against them. Only constant lists and compiled patterns are kept between calls.
 */
#include "app/styles/text/PersonCleanup.h"

#include "app/dictation/text/AnswerPatterns.h"
#include "app/dictation/text/WordTokens.h"
#include "app/styles/text/PersonClosers.h"
#include "app/styles/text/PersonLines.h"
#include "app/styles/text/PersonNormalisers.h"
#include "app/styles/text/PersonOpeners.h"
#include "app/styles/text/StyleText.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextTrim.h"

#include <algorithm>
#include <unordered_set>

namespace orv::OnDeviceStyler {
namespace {

using namespace StyleText;
using H = PersonStyleHabits;
using Lines = std::vector<std::string>;

// Spaces and tabs only.
std::string_view trimSpacesAndTabs(std::string_view text) {
  return TextTrim::characters(text, U" \t");
}

bool isBlankLine(const std::string& line) {
  return trimSpacesAndTabs(line).empty();
}

Lines::iterator firstNonBlank(Lines& lines) {
  return std::find_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return !isBlankLine(l); });
}

// Removes the first non-blank line and all before it while `test` holds for it (trimmed).
template <class Test> void dropLeading(Lines& lines, Test test) {
  // Tests again after each removal, so several such lines in a row go, together with the blank
  // lines before them.
  for (;;) {
    auto first = firstNonBlank(lines);
    if (first == lines.end() || !test(std::string(trimSpacesAndTabs(*first))))
      return;
    lines.erase(lines.begin(), first + 1);
  }
}

// Replaces the first non-blank line by `change` of it (trimmed); removes it when that is empty.
template <class Change> void changeFirst(Lines& lines, Change change) {
  // Handles one line only: when `change` empties it, the line after it is not changed in its
  // place.
  auto first = firstNonBlank(lines);
  if (first == lines.end())
    return;
  std::string changed = change(std::string(trimSpacesAndTabs(*first)));
  if (changed.empty())
    lines.erase(first);
  else
    *first = std::move(changed);
}

bool holdsLetterDigitOrEmoji(std::string_view line) {
  for (auto c : Graphemes::split(line))
    if (CharacterClass::isLetterOrNumber(CharacterClass::first(c)) || H::isEmoji(c))
      return true;
  return false;
}

// The lookahead wants three more words and consumes none, so the match covers just the greeting:
// "Hey can you call" loses "Hey ", while "Hey Tom Baker" does not match.
const IcuRegex& shortGreetingPattern() {
  static const IcuRegex pattern = IcuRegex::compile(
      R"(^(hey|hi|hiya|hello|yo|oi)\b[,!.]?\s+(?=\S+\s+\S+\s+\S))", IcuRegex::caseInsensitive);
  return pattern;
}

std::set<std::string> knownNamesOf(const PersonStyle& style, std::string_view speakerName,
                                   const PersonStyleHabits& habits) {
  std::set<std::string> names{lowered(style.firstName()), lowered(style.name),
                              lowered(speakerName)};
  if (habits.signedName)
    names.insert(lowered(*habits.signedName));
  return names;
}

std::string withoutQuotes(std::string text) {
  // A lone quote mark would count as both the opening and the closing one, so a single character
  // is returned as it is.
  if (Graphemes::count(text) <= 1)
    return text;
  const bool straight = text.starts_with("\"") && text.ends_with("\"");
  const bool curly = text.starts_with("\u201C") && text.ends_with("\u201D");
  if (!straight && !curly)
    return text;
  // Sizes are in bytes: a straight quote takes one and a curly one three, so they are measured
  // rather than assumed.
  const size_t head = Graphemes::prefix(text, 1).size();
  const size_t tail = Graphemes::suffix(text, 1).size();
  return text.substr(head, text.size() - head - tail);
}

// Emoji are stored in canonical form, the form the thinking emoji are compared in.
std::set<std::string> questionEmojisOf(const std::vector<std::string>& samples) {
  std::set<std::string> emojis;
  for (const auto& sample : samples)
    for (const auto& line : splitLines(sample))
      if (line.find('?') != std::string::npos)
        for (auto c : Graphemes::split(line))
          if (H::isEmoji(c))
            emojis.insert(canonical(c));
  return emojis;
}

} // namespace

const std::vector<std::string>& cleanupDashes() {
  static const std::vector<std::string> dashes{"\u2014", "\u2013", "\u2015"};
  return dashes;
}

const std::vector<std::string>& addressTerms() {
  static const std::vector<std::string> terms{"mate", "bro", "bud", "buddy"};
  return terms;
}

bool isSignOffLine(std::string_view line, const PersonStyleHabits& habits,
                   const std::set<std::string>& knownNames) {
  const std::string key = lowered(trimPunctuationAndBlanks(line));
  const auto& phrases = H::signOffWords();
  if (phrases.count(key))
    return true;
  if (habits.signOff && key == std::string(trimPunctuation(lowered(*habits.signOff))))
    return true;
  // What follows the phrase and its space must be a known name as a whole, so a sentence that
  // merely starts with a sign-off phrase is kept.
  for (const auto& phrase : phrases)
    if (key.starts_with(phrase + " ") && knownNames.count(key.substr(phrase.size() + 1)))
      return true;
  return false;
}

// Mends a line after a word was cut from it: ", can you look" becomes "Can you look".
std::string tidyLineStart(std::string_view line) {
  while (!line.empty() && (line.front() == ',' || line.front() == ' '))
    line.remove_prefix(1);
  return capitaliseFirst(replacing(line, ",,", ","));
}

std::string removeUnusedAddressTerms(std::string_view text,
                                     const std::vector<std::string>& samples) {
  // The samples' words, read once for all the terms.
  std::unordered_set<std::string> words;
  for (const auto& sample : samples)
    for (auto& word : wordTokens(sample))
      words.insert(std::move(word));
  // Built in the order of addressTerms(), because the loop below pairs patterns[i] with
  // addressTerms()[i].
  static const std::vector<IcuRegex> patterns = [] {
    std::vector<IcuRegex> list;
    // A term goes with the spaces and commas before it, so "Thanks mate, see you" gives "Thanks,
    // see you". The determiner lookbehind keeps "my mate". The first lookbehind makes a match
    // start at the beginning of the separators; otherwise the second of two spaces after "my"
    // would get past the determiner check.
    for (const auto& term : addressTerms())
      list.push_back(IcuRegex::compile(
          R"((?:(?<![\s,])(?<!\b(?:a|my|the|your|his|her|our|their|old))[ ,]+|(?m:^)))" + term +
              R"(\b(?=[ ,.!?]|$))",
          IcuRegex::caseInsensitive));
    return list;
  }();
  std::string out(text);
  for (size_t i = 0; i < addressTerms().size(); ++i)
    if (!words.count(addressTerms()[i]))
      out = patterns[i].replaceAll(out, "");
  Lines lines = splitLines(out);
  for (auto& line : lines)
    line = tidyLineStart(line);
  return joinLines(lines);
}

std::string cleanPersonOutput(std::string_view reply, const PersonStyle& style,
                              std::string_view speakerName, const PersonStyleHabits& habits,
                              std::string_view body, std::string_view addressee) {
  std::vector<std::string> samples;
  for (const auto& sample : style.samples)
    samples.push_back(sample.text);

  // 1-5: tags, Markdown, dashes and enclosing quotes.
  std::string text = AnswerPatterns::dictationTag().replaceAll(reply, "");
  text = replacing(replacing(replacing(text, "```", ""), "**", ""), "\r\n", "\n");
  // The spaced form is replaced first. With the bare dash first, "a — b" would keep its outer
  // spaces and become "a ,  b" instead of "a, b".
  for (const auto& dash : cleanupDashes())
    text = replacing(replacing(text, " " + dash + " ", ", "), dash, ", ");
  // Trimmed first, since withoutQuotes looks only at the very first and last characters.
  text = withoutQuotes(std::string(trimWhitespace(text)));
  // 6-7: the wording the dictation and samples had.
  text = expandTextSpeak(text, samples);
  text = restoreApostrophes(text, body);

  // 8-15: line by line.
  Lines lines = splitLines(text);
  for (auto& line : lines)
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
  dropLeading(lines, [](const std::string& l) { return isPreambleLine(l); });
  // Lines such as "---" are emptied, not erased, so the paragraph break they stood for remains.
  for (auto& line : lines)
    if (!isBlankLine(line) && !holdsLetterDigitOrEmoji(line))
      line.clear();
  changeFirst(lines, [&](const std::string& l) { return stripAcknowledgement(l, body); });
  // The person's habitual opening line is removed wherever it stands, not only at the top. This
  // runs before the greeting steps so that they see the line after it.
  if (habits.openingLine) {
    const std::string key = lineKey(*habits.openingLine);
    std::erase_if(lines, [&](const std::string& l) { return lineKey(l) == key; });
  }
  // Removes lines that are a greeting as a whole; a greeting that shares its line with other text
  // is left to the next step.
  dropLeading(lines, [&](const std::string& l) { return isGreetingLine(l, addressee); });
  changeFirst(lines, [&](std::string l) {
    // Openers can be stacked, so up to three are taken off, stopping as soon as a pass changes
    // nothing.
    for (int i = 0; i < 3; ++i) {
      std::string next = stripGreetingOpener(l, addressee);
      if (next == l)
        break;
      l = std::move(next);
    }
    l = stripLeadingName(stripLeadingName(l, addressee), speakerName);
    if (auto match = shortGreetingPattern().firstMatch(l))
      l = capitaliseFirst(std::string_view(l).substr(match->range.end));
    if (habits.openingLine)
      l = stripSmallTalk(l);
    return l;
  });
  const auto knownNames = knownNamesOf(style, speakerName, habits);
  // Works upwards from the end, so "Cheers," followed by "Sam" goes in two turns, the name first.
  // A reply made up only of such lines ends up empty.
  while (!lines.empty()) {
    const std::string& last = lines.back();
    if (isBlankLine(last) || knownNames.count(lowered(trimPunctuationAndBlanks(last))) ||
        isSignOffLine(last, habits, knownNames))
      lines.pop_back();
    else
      break;
  }

  // 16-20: the whole text again.
  text = joinLines(lines);
  // Repeated because shortening three newlines to two within a run of four can still leave three.
  while (text.find("\n\n\n") != std::string::npos)
    text = replacing(text, "\n\n\n", "\n\n");
  text = std::string(trimWhitespace(text));
  text = filterEmojis(text, habits);
  text = removeUnusedAddressTerms(text, samples);
  if (prefersAmpersand(habits, samples)) {
    // The lookarounds consume nothing, so both joins in "a and b and c" are replaced. The match is
    // case-sensitive and leaves a capitalised "And" alone.
    static const IcuRegex and_ = IcuRegex::compile(R"((?<=\S) and (?=\S))");
    text = and_.replaceAll(text, " & ");
  }
  text = restoreClauseCommas(text, body);

  // 21-29: lines, questions, closers and emoji.
  if (habits.linePerThought)
    text = splitThoughts(text);
  text = sentencePerLine(text, habits);
  text = fixQuestionMarks(text);
  text = useOwnClosers(text, samples, habits);
  // Runs a second time because useOwnClosers can add lines and reword questions.
  text = fixQuestionMarks(text);
  const std::set<std::string> questionEmojis = questionEmojisOf(samples);
  const bool questionFlag =
      std::any_of(thinkingEmojis().begin(), thinkingEmojis().end(),
                  [&](const std::string& e) { return questionEmojis.count(e) > 0; });
  text = addPersonEmoji(text, habits, questionFlag);
  text = placeThinkingEmojis(text, habits, questionEmojis);
  // Has to come last among the emoji steps, as it counts the lines that hold emoji after the two
  // steps above have added, swapped or dropped some.
  return capEmojiLines(text, habits);
}

} // namespace orv::OnDeviceStyler
