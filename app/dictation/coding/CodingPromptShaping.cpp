/*
 * Turns dictated text into a short prompt: a plain first line followed by "- " bullets.
 * shapeSections works from the structure already in the text, trying lines, then sentences, then
 * clauses, while tidyFillers first removes filler words and then always works by clause. Both
 * finish in layout, and both fall back to the input when nothing usable is left. The verb and
 * back-reference checks serve to decide whether the first two clauses may trade places.
 */
#include "app/dictation/coding/CodingPrompt.h"

#include "base/Graphemes.h"
#include "base/TextFolding.h"
#include "base/UnicodeText.h"

namespace orv::CodingPrompt {
namespace {

// Compares single bytes, so the set must hold ASCII characters only; part of a multi-byte
// character could otherwise be cut off. Text made up entirely of trimmed characters gives an empty
// string.
std::string trimmedOf(const std::string& text, std::string_view characters) {
  size_t a = text.find_first_not_of(characters);
  if (a == std::string::npos)
    return "";
  size_t b = text.find_last_not_of(characters);
  return text.substr(a, b - a + 1);
}

// An empty clause would come out as a lone full stop, so callers drop empty pieces beforehand.
std::string finishedClause(const std::string& clause) {
  std::string out = TextFolding::capitalisedFirst(clause);
  char last = out.empty() ? 0 : out.back();
  if (last != '.' && last != '!' && last != '?')
    out += ".";
  return out;
}

std::vector<std::string> piecesKeepingEmpty(const std::string& text, const IcuRegex& pattern) {
  std::vector<std::string> out;
  for (auto piece : pattern.split(text))
    out.emplace_back(piece);
  return out;
}

// The first item gets no bullet, so a single item stays plain text. Stripping markers keeps lines
// that were already bulleted from getting a second dash.
std::string layout(const std::vector<std::string>& items, bool stripMarkers) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    std::string item = stripMarkers ? stripListMarker(items[i]) : items[i];
    out += i == 0 ? item : "\n- " + item;
  }
  return out;
}

bool anyIn(const std::vector<std::string>& runs, const std::set<std::string>& set) {
  for (const auto& r : runs)
    if (set.count(r))
      return true;
  return false;
}

} // namespace

const std::set<std::string>& backReferenceWords() {
  static const std::set<std::string> words{"it", "that", "this", "them", "those", "these", "there"};
  return words;
}

bool mentionsImperativeVerb(const std::string& text) {
  return anyIn(letterRuns(TextFolding::lowercased(text)), imperativeVerbs());
}

// Looks at the first letter run, so leading digits or punctuation are ignored.
bool startsWithImperativeVerb(const std::string& text) {
  auto runs = letterRuns(text);
  return !runs.empty() && imperativeVerbs().count(TextFolding::lowercased(runs.front()));
}

// Apostrophes stay inside the run, so "that's" does not count as "that".
bool refersBack(const std::string& text) {
  return anyIn(letterRunsWithApostrophes(TextFolding::lowercased(text)), backReferenceWords());
}

std::vector<std::string> splitClauses(const std::string& sentence) {
  std::vector<std::string> clauses;
  for (const auto& piece : piecesKeepingEmpty(sentence, clauseBreakPattern())) {
    std::string trimmed = trimmedOf(piece, " ,;");
    if (!trimmed.empty())
      clauses.push_back(trimmed);
  }
  // With no real split the sentence goes back untouched, without added capitals or punctuation.
  if (clauses.size() < 2)
    return {sentence};
  for (auto& c : clauses)
    c = finishedClause(c);
  return clauses;
}

std::string shapeSections(const std::string& text) {
  static const IcuRegex lineBreak = IcuRegex::compile(R"(\r\n|[\n\r\x{2028}\x{2029}])");
  std::vector<std::string> lines;
  for (auto piece : lineBreak.split(text)) {
    std::string line = trimmedOf(std::string(piece), " \t");
    // A bare heading such as "Requirements:" is dropped, whereas "Task: fix login" keeps "fix
    // login".
    if (line.empty() || headerOnlyLinePattern().matchesIn(line))
      continue;
    lines.push_back(inlineHeaderPattern().replaceFirst(line, ""));
  }
  if (lines.empty())
    return UnicodeText::trimmedWhitespaceAndNewlines(text);
  std::vector<std::string> items;
  if (lines.size() > 1) {
    items = lines;
  } else {
    std::vector<std::string> sentences;
    for (const auto& piece : piecesKeepingEmpty(lines.front(), sentenceBreakPattern()))
      if (auto s = trimmedOf(piece, " \t"); !s.empty())
        sentences.push_back(s);
    // Clause splitting is the last resort, used only for one line holding one sentence.
    items = sentences.size() == 1 ? splitClauses(sentences.front()) : sentences;
  }
  return layout(items, true);
}

std::string tidyFillers(const std::string& text) {
  std::string working = fillerPattern().replaceAll(text, "");
  working = likeFillerPattern().replaceAll(working, "");
  // The replacement is a space because the match consumes the whitespace on both sides: "fix it,
  // can you run tests" becomes "fix it, run tests", which clauseBreakPattern can then split.
  working = midSentenceRequestPattern().replaceAll(working, " ");
  std::vector<std::string> clauses;
  for (const auto& piece : piecesKeepingEmpty(working, clauseBreakPattern())) {
    std::string clause = trimmedOf(piece, " \t");
    // Anchored to the start, so it has to run on each clause after the split.
    clause = leadingFillerPattern().replaceFirst(clause, "");
    for (size_t at = clause.find("  "); at != std::string::npos; at = clause.find("  "))
      clause.erase(at, 1);
    clause = trimmedOf(clause, " ,;");
    if (!clause.empty())
      clauses.push_back(finishedClause(clause));
  }
  if (clauses.empty())
    return text;
  // Puts the request ahead of its background: "the page is broken, fix the crash" leads with "Fix
  // the crash." With "fix it" the order stays, since "it" needs the earlier clause.
  if (clauses.size() >= 2 && !mentionsImperativeVerb(clauses[0]) &&
      startsWithImperativeVerb(clauses[1]) && !refersBack(clauses[1]))
    std::swap(clauses[0], clauses[1]);
  return layout(clauses, false);
}

} // namespace orv::CodingPrompt
