#pragma once

#include <string>
#include <vector>

namespace orv {

// The spell checker the wording review asks: a yes-or-no answer per word and ordered guesses.
class SpellChecker {
public:
  virtual ~SpellChecker() = default;
  // True when the checker finds a misspelling in the text.
  virtual bool isMisspelled(const std::string& text) = 0;
  // The checker's current language ("en_AU"); empty when it reports none.
  virtual std::string language() const = 0;
  // Better spellings of a word, best first.
  virtual std::vector<std::string> guesses(const std::string& word,
                                           const std::string& language) = 0;
};

} // namespace orv
