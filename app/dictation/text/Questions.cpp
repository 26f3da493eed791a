/*
 * Recognises questions dictated without a question mark and adds the mark. The decision rests on
 * the first two words of a sentence, matched against fixed word sets in isQuestionSentence.
 * markQuestions applies it to each sentence of each line and rewrites the text; isQuestion uses
 * the same test but only answers yes or no.
 */
#include "app/dictation/text/Questions.h"

#include "app/dictation/text/StylerPatterns.h"
#include "app/dictation/text/StylerSpan.h"
#include "app/dictation/text/WordTokens.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextTrim.h"

#include <unordered_set>

namespace orv::OnDeviceStyler {
namespace {

using WordSet = std::unordered_set<std::string_view>;

bool in(const WordSet& set, const std::string& word) {
  return set.count(word) > 0;
}

// Joins the pieces of one word, so that a contraction can match the sets, which spell it without
// an apostrophe ("didnt").
std::string joinedTokens(std::string_view word) {
  std::string out;
  for (const auto& t : wordTokens(word))
    out += t;
  return out;
}

std::string markLine(std::string_view line) {
  std::string out;
  bool firstSentence = true;
  for (auto sentence : StylerPatterns::sentenceBoundary().split(line)) {
    if (!firstSentence)
      out += ' ';
    firstSentence = false;
    auto core = TextTrim::characters(sentence, U".!? \t");
    // The trimmed core is what gets tested and written, so "did you call." becomes "did you call?"
    // with no full stop left. A sentence that already has a question mark, or is not a question,
    // is copied as it stands.
    if (!core.empty() && sentence.find('?') == std::string_view::npos && isQuestionSentence(core)) {
      out.append(core);
      out += '?';
    } else {
      out.append(sentence);
    }
  }
  return out;
}

} // namespace

// A question word needs an auxiliary after it: "what did" passes, "what a" does not. An opening
// auxiliary needs a subject ("have you"), and only the inverting ones also accept a determiner
// ("is the") or a capitalised word. A single word is never a question, not even "what".
bool isQuestionSentence(std::string_view sentence) {
  static const WordSet contractedWh = {"whats", "hows", "wheres", "whos", "whens", "whys"};
  static const WordSet wh = {"what", "when", "where", "who", "why", "how", "which"};
  static const WordSet auxiliaries = {"did",    "do",      "does",     "can",   "could",  "would",
                                      "will",   "is",      "are",      "was",   "were",   "have",
                                      "has",    "should",  "am",       "didnt", "doesnt", "dont",
                                      "cant",   "couldnt", "wouldnt",  "wont",  "isnt",   "arent",
                                      "havent", "hasnt",   "shouldnt", "wasnt", "werent"};
  static const WordSet subjects = {"you",     "we",       "i",        "they",    "he",
                                   "she",     "it",       "there",    "someone", "anyone",
                                   "anybody", "everyone", "somebody", "your",    "ya"};
  static const WordSet inverting = {"did",  "does",  "is",    "are",   "was",    "were",
                                    "can",  "could", "would", "will",  "should", "has",
                                    "isnt", "arent", "didnt", "doesnt"};
  static const WordSet determiners = {"the", "this", "that", "these", "those", "any",
                                      "my",  "our",  "his",  "her",   "their"};
  const auto spans = Span::of(sentence, 2); // only the first two words decide
  if (spans.size() < 2)
    return false;
  const std::string first = joinedTokens(spans[0].word);
  const std::string second = joinedTokens(spans[1].word);
  if (in(contractedWh, first))
    return true;
  if (in(wh, first))
    return in(auxiliaries, second);
  if (in(auxiliaries, first)) {
    if (in(subjects, second))
      return true;
    if (in(inverting, first) && in(determiners, second))
      return true;
    // The capital is read from the sentence itself because the joined tokens are lower-cased. This
    // accepts a name as the subject, as in "did Dave call".
    auto secondText = sentence.substr(spans[1].range.begin, spans[1].range.length());
    return in(inverting, first) && CharacterClass::isUppercase(Graphemes::prefix(secondText, 1));
  }
  return false;
}

// Lines are handled one by one and each newline is put back, so line breaks and empty lines
// survive.
std::string markQuestions(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    auto end = text.find('\n', at);
    out += markLine(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos)
      break;
    out += '\n';
    at = end + 1;
  }
  return out;
}

bool isQuestion(std::string_view text) {
  if (text.find('?') != std::string_view::npos)
    return true;
  std::size_t at = 0;
  // `at` may equal the size, after a final full stop for instance. The piece is then empty, has no
  // two words and is no question, and the next step ends the loop.
  while (at <= text.size()) {
    auto end = text.find_first_of(".!\n", at);
    if (end == std::string_view::npos)
      end = text.size();
    auto piece = TextTrim::characters(text.substr(at, end - at), U" \t");
    if (isQuestionSentence(piece))
      return true;
    at = end + 1;
  }
  return false;
}

} // namespace orv::OnDeviceStyler
