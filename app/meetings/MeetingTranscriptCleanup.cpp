/*
 * Makes a meeting transcript readable with plain text rules and filters what a model suggests for
 * it. tidyLines() strips fillers and mends punctuation, slices() cuts the text into pieces, and
 * applyFixes() takes over only small corrections. acceptedNames() keeps names that the transcript
 * itself supports, and applySpeakerNames() writes them into the line heads. The helpers share one
 * line form: a bracketed part, a speaker head ending in a colon, then the speech. clean() hands
 * the whole job to a run object and starts it.
 */
#include "app/meetings/MeetingTranscriptCleanup.h"

#include "app/meetings/MeetingCleanupRun.h"

#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/IcuRegex.h"
#include "base/TextJoin.h"
#include "base/TextTrim.h"
#include "base/UnicodeText.h"

#include <algorithm>

namespace orv {

namespace {

// This limit and the next count graphemes, not bytes.
constexpr std::size_t sliceLimit = 2800;
constexpr std::size_t headLimit = 40;

// The filler alternatives that must stand alone between non-word characters.
#define ORV_FILLER R"((?:u+m+|u+h+m*|e+r+m+|e+r+|a+h+|h+m+|m+h*m+))"
// The two guards protect longer words: the um in umbrella or hum has a letter next to it and
// stays.
#define ORV_ALONE_BEFORE R"((?<![\p{L}\p{N}']))"
#define ORV_ALONE_AFTER R"((?![\p{L}\p{N}']))"

// Built once, thread-safely, on first use (function-local statics).
const IcuRegex& connectorFillerPattern() {
  // Takes the comma before the filler too: "and, um, we" becomes "and we". fillerPattern() alone
  // would leave "and, we", so this one has to run first.
  static const IcuRegex pattern = IcuRegex::compile(
      ORV_ALONE_BEFORE
      R"((and|but|or|so|the|a|an|to|of|that|with|for|in|on|if|is|was|my|our|your),\s*)" ORV_FILLER
          ORV_ALONE_AFTER "[,…]*\\s*",
      IcuRegex::caseInsensitive);
  return pattern;
}

const IcuRegex& fillerPattern() {
  static const IcuRegex pattern = IcuRegex::compile(
      ORV_ALONE_BEFORE ORV_FILLER ORV_ALONE_AFTER "[,…]*", IcuRegex::caseInsensitive);
  return pattern;
}

// Needs a comma on both sides, so "do you know him" keeps its words while "it was, you know, late"
// becomes "it was, late".
const IcuRegex& hedgePattern() {
  static const IcuRegex pattern =
      IcuRegex::compile(R"(,\s*(?:you know|i mean)\s*,)", IcuRegex::caseInsensitive);
  return pattern;
}

const IcuRegex& repeatPattern() {
  static const IcuRegex pattern =
      IcuRegex::compile(R"(\b([\p{L}']+)(?:,?\s+\1\b)+)", IcuRegex::caseInsensitive);
  return pattern;
}

// The replacement is only a view, so it must point at text that lives as long as the pass, such as
// a literal.
struct Pass {
  IcuRegex pattern;
  std::string_view replacement;
};

// Punctuation and spacing mends, case-sensitive, in this order.
const std::vector<Pass>& punctuationPasses() {
  // Removing the fillers from "It works, um. Um, yes" leaves a comma, a space, a stop and two
  // spaces. The first pass closes up the stop, the second drops the comma before it and the last
  // makes the two spaces one, giving "It works. yes".
  static const std::vector<Pass> passes{
      {IcuRegex::compile(R"(\s+([,.!?;:]))"), "$1"}, {IcuRegex::compile(R"(,\s*([,.!?]))"), "$1"},
      {IcuRegex::compile(R"(([.!?])\s*,)"), "$1"},   {IcuRegex::compile(R"(^[\s,.;:]+)"), ""},
      {IcuRegex::compile(R"(\s{2,})"), " "},
  };
  return passes;
}

bool hasPart(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool isWordCharacter(std::string_view character) {
  return !character.empty() && CharacterClass::isLetterOrNumber(CharacterClass::first(character));
}

std::size_t spacedWordCount(std::string_view text) {
  std::size_t count = 0;
  for (auto piece : MeetingTranscriptCleanup::splitAt(text, " "))
    count += piece.empty() ? 0 : 1;
  return count;
}

// "art" passes in "(art)" but not in "cart"; an end of the text counts as a boundary.
bool isWholeWord(std::string_view text, std::size_t start, std::size_t length) {
  const auto before = Graphemes::suffix(text.substr(0, start), 1);
  const auto after = Graphemes::prefix(text.substr(start + length), 1);
  return !isWordCharacter(before) && !isWordCharacter(after);
}

// The text with every whole-word occurrence of `wrong` replaced; nothing when there is none.
std::optional<std::string> replacedWholeWords(std::string text, std::string_view wrong,
                                              std::string_view right) {
  // The search text must not be empty, or it would match at every position; isUsableFix() sees to
  // that.
  bool replaced = false;
  std::size_t position = 0;
  while (position <= text.size()) {
    const auto found = text.find(wrong, position);
    if (found == std::string::npos)
      break;
    if (!isWholeWord(text, found, wrong.size())) {
      position = found + wrong.size();
      continue;
    }
    text.replace(found, wrong.size(), right);
    position = found + right.size(); // inserted text is never searched again
    replaced = true;
  }
  if (!replaced)
    return std::nullopt;
  return text;
}

// Lets small corrections through, so a suggestion cannot rewrite a passage. Brackets, line ends
// and speaker marks are refused because the other methods read the line form from them. With a
// three-letter wrong, right may have at most 2 * 3 + 6 = 12 graphemes.
bool isUsableFix(std::string_view wrong, std::string_view right) {
  if (wrong.empty() || right.empty() || wrong == right)
    return false;
  for (auto forbidden : {std::string_view("["), std::string_view("\n"),
                         MeetingTranscriptCleanup::youMark, MeetingTranscriptCleanup::themMark})
    if (hasPart(wrong, forbidden) || hasPart(right, forbidden))
      return false;
  const auto wrongWords = spacedWordCount(wrong);
  const auto rightWords = spacedWordCount(right);
  const auto wordGap = wrongWords > rightWords ? wrongWords - rightWords : rightWords - wrongWords;
  return wrongWords <= 6 && wordGap <= 2 &&
         Graphemes::count(right) <= 2 * Graphemes::count(wrong) + 6;
}

std::optional<std::string> sideOf(std::string_view speaker) {
  const auto side = UnicodeText::lowercased(TextTrim::blanks(speaker));
  if (side == "you")
    return std::string("You");
  if (side == "them")
    return std::string("Them");
  return std::nullopt;
}

bool anyLineMatches(const std::optional<IcuRegex>& pattern, std::string_view speaker,
                    const std::vector<MeetingTranscriptCleanup::ParsedLine>& lines) {
  // A name pattern that did not compile counts as no evidence.
  if (!pattern)
    return false;
  return std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
    return line.speaker && *line.speaker == speaker && pattern->matchesIn(line.text);
  });
}

std::optional<IcuRegex> namePattern(const std::string& source) {
  auto pattern = IcuRegex::tryCompile(source, IcuRegex::caseInsensitive);
  if (!pattern)
    return std::nullopt;
  return pattern->withStepLimit(IcuRegex::takeTermStepLimit);
}

} // namespace

// All in lower case, so a look-up must lower-case first. The months are listed too, which rules
// out April, May and June as names.
const std::set<std::string>& MeetingTranscriptCleanup::nonNameWords() {
  static const std::set<std::string> words{
      "you",       "them",     "me",       "i",         "he",     "she",    "they",    "we",
      "it",        "yeah",     "yes",      "no",        "okay",   "ok",     "right",   "sure",
      "mate",      "guys",     "everyone", "everybody", "team",   "folks",  "sir",     "man",
      "dude",      "bro",      "cheers",   "thanks",    "sorry",  "monday", "tuesday", "wednesday",
      "thursday",  "friday",   "saturday", "sunday",    "google", "meet",   "zoom",    "teams",
      "january",   "february", "march",    "april",     "may",    "june",   "july",    "august",
      "september", "october",  "november", "december"};
  return words;
}

// Keeps empty pieces, so joining them with the separator restores the text. The pieces are views
// and must not outlive the text; an empty separator would never end the loop.
std::vector<std::string_view> MeetingTranscriptCleanup::splitAt(std::string_view text,
                                                                std::string_view separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const auto found = text.find(separator, start);
    if (found == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
}

// Splits "[00:12] Sam: hello" into "[00:12] Sam:" and "hello". The colon is looked for after the
// bracket, so one inside a time is passed over. A head above 40 graphemes is refused, as its colon
// more likely belongs to the speech.
std::optional<std::pair<std::string_view, std::string_view>>
MeetingTranscriptCleanup::spokenLineParts(std::string_view line) {
  if (!line.starts_with("["))
    return std::nullopt;
  const auto close = line.find(']');
  if (close == std::string_view::npos)
    return std::nullopt;
  const auto colon = line.find(':', close + 1);
  if (colon == std::string_view::npos)
    return std::nullopt;
  if (Graphemes::count(line.substr(close + 1, colon - close - 1)) > headLimit)
    return std::nullopt;
  return std::pair{line.substr(0, colon + 1), TextTrim::blanks(line.substr(colon + 1))};
}

// Lines without a speaker head pass through unchanged, so the blank lines that slices() cuts at
// survive.
std::string MeetingTranscriptCleanup::tidyLines(std::string_view transcript) {
  std::vector<std::string> lines;
  for (auto line : splitAt(transcript, "\n")) {
    const auto parts = spokenLineParts(line);
    lines.push_back(parts ? std::string(parts->first) + " " + tidyText(parts->second)
                          : std::string(line));
  }
  return TextJoin::joined(lines, "\n");
}

// Punctuation is mended after all the removals, because they leave stray commas and spaces behind.
std::string MeetingTranscriptCleanup::tidyText(std::string_view text) {
  std::string tidied = connectorFillerPattern().replaceAll(text, "$1 ");
  tidied = fillerPattern().replaceAll(tidied, "");
  tidied = hedgePattern().replaceAll(tidied, ",");
  tidied = repeatPattern().replaceAll(tidied, "$1");
  for (const auto& pass : punctuationPasses())
    tidied = pass.pattern.replaceAll(tidied, pass.replacement);
  return capitaliseSentences(TextTrim::blanks(tidied));
}

// A stop only prepares the capital and the white space after it makes it due; other characters
// cancel both. So "done. see a.txt" becomes "Done. See a.txt": the t follows its stop directly and
// stays small.
std::string MeetingTranscriptCleanup::capitaliseSentences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool capitaliseNext = true;
  bool afterStop = false;
  for (auto character : Graphemes::split(text)) {
    if (capitaliseNext && CharacterClass::isLetter(character)) {
      out += UnicodeText::uppercased(character);
      capitaliseNext = afterStop = false;
      continue;
    }
    out += character;
    if (character == "." || character == "!" || character == "?") {
      afterStop = true;
      capitaliseNext = false;
    } else if (CharacterClass::isWhitespaceCharacter(character)) {
      capitaliseNext = capitaliseNext || afterStop;
    } else {
      capitaliseNext = afterStop = false;
    }
  }
  return out;
}

// Lines of other speakers are kept with no speaker, and the name checks then pass over them. A
// "You" line needs the word as well as the mark, so parse before applySpeakerNames() replaces the
// word, or those lines lose their speaker.
std::vector<MeetingTranscriptCleanup::ParsedLine>
MeetingTranscriptCleanup::parseLines(std::string_view transcript) {
  std::vector<ParsedLine> lines;
  for (auto piece : splitAt(transcript, "\n")) {
    const auto line = TextTrim::blanks(piece);
    const auto close = line.find(']');
    if (!line.starts_with("[") || close == std::string_view::npos)
      continue;
    const auto rest = TextTrim::blanks(line.substr(close + 1));
    const auto colon = rest.find(':');
    if (colon == std::string_view::npos)
      continue;
    const auto head = rest.substr(0, colon);
    ParsedLine parsed{std::nullopt, std::string(TextTrim::blanks(rest.substr(colon + 1)))};
    if (hasPart(head, "You") && hasPart(head, MeetingTranscriptCleanup::youMark))
      parsed.speaker = "You";
    else if (hasPart(head, MeetingTranscriptCleanup::themMark))
      parsed.speaker = "Them";
    lines.push_back(std::move(parsed));
  }
  return lines;
}

// Blocks are not split, so one above 2800 graphemes becomes an oversized slice of its own. Blocks
// of 1500, 1200 and 400 give 1500 + 2 + 1200 = 2702, which fits; 2 + 400 more makes 3104, so the
// third starts a new slice.
std::vector<std::string> MeetingTranscriptCleanup::slices(std::string_view transcript) {
  std::vector<std::string> slices;
  std::vector<std::string> current;
  std::size_t length = 0;
  for (auto block : splitAt(transcript, "\n\n")) {
    if (TextTrim::blanks(block).empty())
      continue;
    const auto count = Graphemes::count(block);
    if (length + count > sliceLimit && !current.empty()) {
      slices.push_back(TextJoin::joined(current, "\n\n"));
      current.clear();
      length = 0;
    }
    current.emplace_back(block);
    length += count + 2;
  }
  if (!current.empty())
    slices.push_back(TextJoin::joined(current, "\n\n"));
  return slices;
}

// Each fix works on the result of those before it, so "a" to "b" followed by "b" to "c" turns "a"
// into "c". Only fixes that changed something are returned, in trimmed form.
std::pair<std::string, std::vector<MeetingTranscriptFix>>
MeetingTranscriptCleanup::applyFixes(const std::vector<MeetingTranscriptFix>& fixes,
                                     std::string_view text) {
  std::string fixed(text);
  std::vector<MeetingTranscriptFix> applied;
  for (const auto& fix : fixes) {
    const auto wrong = TextTrim::whitespace(fix.wrong);
    const auto right = TextTrim::whitespace(fix.right);
    if (!isUsableFix(wrong, right))
      continue;
    auto replaced = replacedWholeWords(fixed, wrong, right);
    if (!replaced)
      continue;
    fixed = std::move(*replaced);
    applied.push_back({std::string(wrong), std::string(right)});
  }
  return {std::move(fixed), std::move(applied)};
}

// Takes one capitalised word of letters, hyphens and apostrophes: "Anne-Marie" passes, while
// "sam", "Sam2" and "Okay" do not.
bool MeetingTranscriptCleanup::isPlausibleName(std::string_view name) {
  const auto characters = Graphemes::split(name);
  if (characters.size() < 2 || characters.size() > 24 || hasPart(name, " "))
    return false;
  if (!CharacterClass::isUppercase(characters.front()))
    return false;
  for (auto character : characters)
    if (!CharacterClass::isLetter(character) && character != "-" && character != "'")
      return false;
  return !nonNameWords().contains(UnicodeText::lowercased(name));
}

bool MeetingTranscriptCleanup::transcriptSupportsName(std::string_view name, std::string_view side,
                                                      const std::vector<ParsedLine>& lines) {
  const std::string other = side == "You" ? "Them" : "You";
  const auto escaped = IcuRegex::escape(name);
  const std::string greeting = "(?:hi|hey|hello|thanks|thank you|cheers|morning|g'day|okay|ok|"
                               "cool|sure|yeah|right|nice one|sorry)";
  // Three forms count: the name opening a sentence before a comma, ! or ?, the name after a
  // greeting, and the name after a comma at the end of the text. The look-ahead turns down "Hey
  // Sam's here".
  const auto address =
      namePattern(R"((?:^|[.!?]\s+))" + escaped + R"(\s*[,!?]|\b)" + greeting + R"([,]?\s+)" +
                  escaped + R"(\b(?!['’]s)|,\s*)" + escaped + R"(\s*[.!?]?\s*$)");
  const auto introduction =
      namePattern(R"(\b(I'm|I am|this is|my name is)\s+)" + escaped + R"(\b)");
  return anyLineMatches(address, other, lines) ||
         anyLineMatches(introduction, std::string(side), lines);
}

// Repeated guesses fold into one vote, but two different supported names leave a side unnamed. The
// same name on both sides, whatever the case, drops both, since it would not tell the speakers
// apart.
MeetingTranscriptCleanup::Names
MeetingTranscriptCleanup::acceptedNames(const std::vector<MeetingNameGuess>& guesses,
                                        std::string_view transcript) {
  const auto lines = parseLines(transcript);
  std::map<std::string, std::set<std::string>> votes;
  for (const auto& guess : guesses) {
    const auto side = sideOf(guess.speaker);
    if (!side)
      continue;
    const std::string name(TextTrim::whitespace(guess.name));
    if (isPlausibleName(name) && transcriptSupportsName(name, *side, lines))
      votes[*side].insert(name);
  }
  Names accepted;
  for (const auto& [side, names] : votes)
    if (names.size() == 1)
      accepted[side] = *names.begin();
  // The size test comes first because operator[] would insert a missing key.
  if (accepted.size() == 2 &&
      UnicodeText::lowercased(accepted["You"]) == UnicodeText::lowercased(accepted["Them"]))
    accepted.clear();
  return accepted;
}

// Keeps the order and the first spelling; the limit counts what is left after blanks and repeats
// go.
std::vector<std::string>
MeetingTranscriptCleanup::distinctItems(const std::vector<std::string>& items, std::size_t limit) {
  std::vector<std::string> kept;
  std::set<std::string> seen;
  for (const auto& item : items) {
    const auto trimmed = TextTrim::whitespace(item);
    if (trimmed.empty() || !seen.insert(UnicodeText::lowercased(trimmed)).second)
      continue;
    kept.emplace_back(trimmed);
  }
  if (kept.size() > limit)
    kept.resize(limit);
  return kept;
}

// Actions are matched by text alone, ignoring case, so the first owner stays when the same task
// comes again with another.
std::vector<MeetingChunkAnalysis::Action>
MeetingTranscriptCleanup::mergedActions(const std::vector<MeetingChunkAnalysis::Action>& actions,
                                        const Names& names) {
  std::vector<MeetingChunkAnalysis::Action> merged;
  std::set<std::string> seen;
  for (const auto& action : actions) {
    const auto text = TextTrim::whitespace(action.text);
    if (text.empty() || !seen.insert(UnicodeText::lowercased(text)).second)
      continue;
    std::string owner(TextTrim::whitespace(action.owner));
    if (UnicodeText::lowercased(owner) == "you" && names.contains("You"))
      owner = names.at("You");
    if (UnicodeText::lowercased(owner) == "them" && names.contains("Them"))
      owner = names.at("Them");
    merged.push_back({std::string(text), std::move(owner)});
  }
  return merged;
}

// Only the word after the mark changes; the mark itself stays in the head.
std::string MeetingTranscriptCleanup::applySpeakerNames(const Names& names,
                                                        std::string_view transcript) {
  if (names.empty())
    return std::string(transcript);
  std::vector<std::string> lines;
  for (auto piece : splitAt(transcript, "\n")) {
    std::string line(piece);
    for (const auto& [key, name] : names) {
      const std::string mark(key == "You" ? MeetingTranscriptCleanup::youMark
                                          : MeetingTranscriptCleanup::themMark);
      const auto head = mark + " " + key + ":";
      const auto found = line.find(head);
      if (!line.starts_with("[") || found == std::string::npos)
        continue;
      line.replace(found, head.size(), mark + " " + name + ":");
      // Stopping here keeps a second name from being written into the same line.
      break;
    }
    lines.push_back(std::move(line));
  }
  return TextJoin::joined(lines, "\n");
}

// Keeps no pointer to the run, so the run has to hold itself if its work goes on after start()
// returns.
void MeetingTranscriptCleanup::clean(std::string transcript, std::vector<std::string> inviteNames,
                                     std::shared_ptr<MeetingTranscriptCleaning> cleaner,
                                     double budget, const Clock& clock, Executor& main, Done done) {
  std::make_shared<MeetingCleanupRun>(std::move(transcript), std::move(inviteNames),
                                      std::move(cleaner), budget, clock, main, std::move(done))
      ->start();
}

} // namespace orv
