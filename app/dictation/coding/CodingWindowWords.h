#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace orv {

// The code identifiers harvested from the coding window around the caret for the current take.
class CodingWindowWords {
public:
  static CodingWindowWords& shared();

  void setWords(std::vector<std::string> words);
  std::vector<std::string> words() const;

  // The given words, then the built-in coding terms; the first spelling of each (ignoring
  // case) is kept, at most `limit` entries.
  static std::vector<std::string> mergeWithBuiltInTerms(const std::vector<std::string>& words,
                                                        size_t limit);

private:
  mutable std::mutex mutex_;
  std::vector<std::string> words_;
};

} // namespace orv
