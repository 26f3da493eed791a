/*
 * Checks that the content words of a dictated list are still present in the model's answer. The
 * tagger picks the nouns, adjectives, adverbs and numbers of the given text, and each is looked up
 * among the answer's words by stem or by prefix. The first one missing ends the check with a
 * reason tag; nullopt means no loss was found.
 */
#include "app/dictation/text/AnswerGuard.h"
#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/StopWords.h"
#include "app/dictation/text/WordTokens.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"

#include <unordered_map>
#include <unordered_set>

namespace orv::OnDeviceStyler {
namespace {

bool isFiller(std::string_view w) {
  static const std::unordered_set<std::string_view> fillers = {
      "um", "umm", "uh", "uhh", "er", "erm", "ah", "ahh", "oh", "hmm", "mm", "mmm"};
  return fillers.count(w) > 0;
}

bool hasDigit(std::string_view w) {
  for (std::size_t at = 0; at < w.size();)
    if (CharacterClass::isDecimalDigit(CharacterClass::decode(w, at)))
      return true;
  return false;
}

// Verbs and function words are left out, so an answer that rewords them is not reported.
bool mustSurvive(LexicalTagger::WordClass c) {
  using C = LexicalTagger::WordClass;
  return c == C::noun || c == C::adjective || c == C::adverb || c == C::number;
}

} // namespace

std::optional<std::string> listDetailLost(std::string_view given, std::string_view answer) {
  return listDetailLost(given, answer, LexicalTagger::shared());
}

std::optional<std::string> listDetailLost(std::string_view given, std::string_view answer,
                                          const LexicalTagger& tagger) {
  const auto answerWords = wordTokens(answer);
  // These are views into answerWords, which must stay alive and unchanged while they are used.
  const std::unordered_set<std::string_view> distinctWords(answerWords.begin(), answerWords.end());
  std::unordered_set<std::string> outStems;
  for (const auto& w : distinctWords)
    outStems.insert(stem(w));
  // The prefix test covers words the answer wrote out in longer form: "admin" survives in
  // "administrator" even if their stems differ. It does not work the other way round.
  auto survives = [&](const std::string& w) {
    if (outStems.count(stem(w)))
      return true;
    for (const auto& a : answerWords)
      if (a.starts_with(w))
        return true;
    return false;
  };
  // Whether each word said (as written) survives depends on nothing else: decided once a word.
  std::unordered_map<std::string_view, bool> kept;
  auto allSurvive = [&](std::string_view said) {
    for (const auto& w : wordTokens(said)) {
      // Number words and words with digits are passed over, so "three" written as "3" does not
      // count as lost here.
      if (Graphemes::count(w) <= 2 || isStopWord(w) || isFiller(w) || numberWordValue(w) ||
          hasDigit(w))
        continue;
      if (!survives(w))
        return false;
    }
    return true;
  };
  for (const auto& token : tagger.tags(given)) {
    if (!mustSurvive(token.wordClass))
      continue;
    // One tagged token can split into several words, and each that is not passed over must
    // survive. The view also serves as the cache key, pointing into the given text.
    const auto said = given.substr(token.range.begin, token.range.length());
    auto it = kept.find(said);
    if (it == kept.end())
      it = kept.emplace(said, allSurvive(said)).first;
    if (!it->second)
      return "list-detail-lost";
  }
  return std::nullopt;
}

} // namespace orv::OnDeviceStyler
