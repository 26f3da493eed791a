/*
 * Brings dictated text into its final shape by running the shared passes in a fixed order.
 * ruleFormat works from the take alone, while finishAnswer also compares an answer with the spoken
 * words. In both, the lone "i" is fixed before sentence capitals and question marks, and the
 * closing period comes last because its test reads the ending those passes leave. Nothing is kept
 * between calls.
 */
#include "app/dictation/text/RuleFormat.h"

#include "app/dictation/text/EmailFrame.h"
#include "app/dictation/text/Greetings.h"
#include "app/dictation/text/Questions.h"
#include "app/dictation/text/RulePasses.h"
#include "app/dictation/text/SentenceCapitals.h"
#include "app/dictation/text/SpokenNumbers.h"
#include "app/dictation/text/StylerPatterns.h"
#include "app/dictation/text/StylerSpan.h"
#include "app/dictation/text/WordTokens.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"

namespace orv::OnDeviceStyler {
namespace {

std::string_view lastLine(std::string_view text) {
  auto at = text.rfind('\n');
  return at == std::string_view::npos ? text : text.substr(at + 1);
}

bool lastLineIsListItem(std::string_view text) {
  return StylerPatterns::listMarker().matchesIn(lastLine(text));
}

// Lower-cases the first character, unless the text opens with the word "I" ("I'll", "I am").
std::string lowerFirst(std::string_view text) {
  const auto spans = Span::of(text);
  if (!spans.empty() && spans[0].range.begin == 0 &&
      (spans[0].word == "i" || spans[0].word.starts_with("i'")))
    return std::string(text);
  auto first = Graphemes::prefix(text, 1);
  return TextFolding::lowercased(first) + std::string(text.substr(first.size()));
}

// The answer's lines trimmed, empty ones dropped, joined with one blank.
std::string oneLine(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at <= text.size()) {
    auto end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos)
      end = text.size();
    auto line = TextTrim::blanks(text.substr(at, end - at));
    if (!line.empty()) {
      if (!out.empty())
        out += ' ';
      out.append(line);
    }
    at = end + 1;
  }
  return out;
}

} // namespace

std::string ruleFormat(std::string_view text, std::string_view pocket) {
  if (pocket == "text") {
    const auto spans = Span::of(text);
    auto greeting = parseGreeting(text, spans);
    if (greeting && greeting->line.find(' ') != std::string::npos) {
      if (greeting->consumed >= spans.size())
        return greeting->line;
      auto rest = text.substr(spans[greeting->consumed].range.begin);
      // The rest is formatted as "note" so that the greeting branch is not entered again. That
      // call capitalises the first letter, which must be undone because the text now follows the
      // greeting on the same line.
      return greeting->line + " " + lowerFirst(ruleFormat(rest, "note"));
    }
  }
  std::string out = fixLoneI(text);
  out = splitRunOnQuestions(out);
  out = capitaliseDayNames(out);
  // Trailing commas and blanks go before the ending is tested, so "call me," becomes "Call me."
  // and not "Call me,.".
  out = std::string(TextTrim::characters(out, U" ,;\n"));
  if (out.empty())
    return out; // nothing to punctuate
  out = capitaliseSentenceStarts(out);
  out = markQuestions(out);
  if (!(out.ends_with('.') || out.ends_with('?') || out.ends_with('!')) && !lastLineIsListItem(out))
    out += '.';
  return out;
}

std::string finishAnswer(std::string_view answer, std::string_view spoken, std::string_view pocket,
                         bool hasEmailParts, const std::optional<std::string>& userName) {
  std::string out =
      hasEmailParts ? stripEmailFrame(answer, spoken, userName) : dropAddedSignOff(answer, spoken);
  out = dropAddedGreeting(out, spoken);
  out = restoreQuestionLead(out, spoken);
  // Both limits are read from the spoken words, not the answer: 59 words still count as short, and
  // a line break in the take keeps the answer's lines.
  if (pocket == "text" && wordTokens(spoken).size() <= 59 &&
      spoken.find('\n') == std::string_view::npos)
    out = oneLine(out);
  out = fixLoneI(out);
  out = spokenNumbers(out);
  out = capitaliseSentenceStarts(out);
  out = markQuestions(out);
  out = std::string(TextTrim::whitespace(out));
  const auto last = Graphemes::suffix(out, 1);
  if (!last.empty() && !lastLineIsListItem(out)) {
    std::size_t at = 0;
    const char32_t c = CharacterClass::decode(last, at);
    // Unlike ruleFormat, this adds a period only after a letter or number, so an answer that ends
    // in ")" or ":" keeps that ending.
    if (CharacterClass::isLetterOrNumber(c))
      out += '.';
  }
  return out;
}

} // namespace orv::OnDeviceStyler
