/*
 * Holds independent passes that take a text and return a new one, or its clauses, and keep no
 * state beyond a constant name table. Several replace what a shared pattern matches; the others
 * work on word spans or on pieces cut at boundaries. For a social post the order is fixed: openers
 * are removed, capitals restored, and the paragraphs built last.
 */
#include "app/dictation/text/RulePasses.h"

#include "app/dictation/text/SentenceCapitals.h"
#include "app/dictation/text/StylerPatterns.h"
#include "app/dictation/text/StylerSpan.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"
#include "base/TextReplacement.h"
#include "base/TextTrim.h"

#include <unordered_set>

namespace orv::OnDeviceStyler {

std::string stripTakeOpener(std::string_view text) {
  std::string out = StylerPatterns::takeOpener().replaceFirst(text, "");
  return out.empty() ? std::string(text) : out;
}

std::string stripSentenceOpeners(std::string_view text) {
  // Capitals come after the removal because the word behind an opener now starts the sentence.
  // "$1" puts back what the pattern's first group matched.
  return socialParagraphs(
      capitaliseSentenceStarts(StylerPatterns::sentenceOpener().replaceAll(text, "$1")));
}

std::string fixLoneI(std::string_view text) {
  return StylerPatterns::loneI().replaceAll(text, "I");
}

std::string splitRunOnQuestions(std::string_view text) {
  return StylerPatterns::runOnQuestion().replaceAll(text, ". ");
}

std::string capitaliseDayNames(std::string_view text) {
  static const std::unordered_set<std::string_view> names = {
      "monday", "tuesday",   "wednesday", "thursday", "friday",  "saturday",
      "sunday", "january",   "february",  "april",    "june",    "july",
      "august", "september", "october",   "november", "december"};
  std::vector<TextReplacement> replacements;
  for (const auto& span : Span::of(text)) {
    if (!names.count(span.word))
      continue;
    auto word = text.substr(span.range.begin, span.range.length());
    replacements.push_back({span.range, TextFolding::capitalisedFirst(word)});
  }
  return TextReplacement::applyAll(text, std::move(replacements));
}

std::vector<std::string> splitClauses(std::string_view text) {
  // Each boundary becomes one control character, so the loop below has a single byte to search
  // for, whatever the boundary's length was.
  std::string marked = StylerPatterns::clauseBoundary().replaceAll(text, "\x1F");
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at <= marked.size()) {
    auto end = marked.find('\x1F', at);
    if (end == std::string::npos)
      end = marked.size();
    auto piece = TextTrim::whitespace(std::string_view(marked).substr(at, end - at));
    if (!piece.empty())
      out.emplace_back(piece);
    at = end + 1;
  }
  return out;
}

std::string socialParagraphs(std::string_view text) {
  // A text that already has a line break keeps its own layout.
  if (text.find('\n') != std::string_view::npos)
    return std::string(text);
  std::vector<std::string_view> sentences;
  for (auto piece : StylerPatterns::sentenceBoundary().split(text)) {
    piece = TextTrim::characters(piece, U" ");
    if (!piece.empty())
      sentences.push_back(piece);
  }
  if (sentences.size() < 2)
    return std::string(text);
  std::string out(sentences[0]);
  // Sentences after the first go in pairs, and an odd one out stands alone: A B C D gives "A", "B
  // C" and "D".
  for (std::size_t i = 1; i < sentences.size(); i += 2) {
    out += "\n\n";
    out.append(sentences[i]);
    if (i + 1 < sentences.size()) {
      out += ' ';
      out.append(sentences[i + 1]);
    }
  }
  return out;
}

} // namespace orv::OnDeviceStyler
