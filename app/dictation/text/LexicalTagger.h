#pragma once

#include "base/TextRange.h"

#include <string_view>
#include <vector>

namespace orv {

// Gives every word of a text its word class (noun, verb, ...). Punctuation and blanks are left
// out; a contraction ("don't", "it's") is one word.
class LexicalTagger {
public:
  enum class WordClass {
    noun,
    verb,
    adjective,
    adverb,
    pronoun,
    determiner,
    preposition,
    conjunction,
    particle,
    interjection,
    number,
    otherWord,
  };
  struct Token {
    TextRange range;
    WordClass wordClass;
    bool operator==(const Token&) const = default;
  };

  virtual ~LexicalTagger() = default;
  // The words of the text in order, each with its class.
  virtual std::vector<Token> tags(std::string_view text) const = 0;

  // The tagger the styler uses: the WordNet word lists of the system, loaded once.
  static const LexicalTagger& shared();
};

} // namespace orv
