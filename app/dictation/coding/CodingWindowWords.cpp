/*
 * Holds the window words of the current take behind a mutex and merges word lists with the
 * built-in coding terms. A set replaces the whole list and a read returns a copy, so later sets do
 * not disturb a reader. The merge is static and touches none of that state.
 */
#include "app/dictation/coding/CodingWindowWords.h"

#include "app/dictation/coding/CodingPrompt.h"
#include "base/UnicodeText.h"

#include <unordered_set>

namespace orv {

CodingWindowWords& CodingWindowWords::shared() {
  static CodingWindowWords instance;
  return instance;
}

void CodingWindowWords::setWords(std::vector<std::string> words) {
  std::lock_guard lock(mutex_);
  words_ = std::move(words);
}

std::vector<std::string> CodingWindowWords::words() const {
  std::lock_guard lock(mutex_);
  return words_;
}

std::vector<std::string>
CodingWindowWords::mergeWithBuiltInTerms(const std::vector<std::string>& words, size_t limit) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  // Returns false only when the limit is reached, which ends the merge; a duplicate returns true
  // and uses up no place.
  auto take = [&](const std::string& entry) {
    if (out.size() >= limit)
      return false;
    if (seen.insert(UnicodeText::lowercased(entry)).second)
      out.push_back(entry);
    return true;
  };
  for (const auto& w : words)
    if (!take(w))
      return out;
  for (const auto& t : CodingPrompt::builtInTerms())
    if (!take(t))
      return out;
  return out;
}

} // namespace orv
