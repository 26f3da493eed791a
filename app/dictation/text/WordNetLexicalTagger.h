#pragma once

#include "app/dictation/text/LexicalTagger.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orv {

// Word classes from the WordNet index files of the system ("index.noun", "index.verb",
// "index.adj", "index.adv" and their ".exc" exception lists), decided in a fixed order so that
// the same text always gets the same tags:
// 1. digits and cardinal number words are numbers;
// 2. a small closed list gives pronouns, determiners, prepositions, conjunctions, particles,
//    interjections and the auxiliary verbs;
// 3. otherwise the classes WordNet knows for the word (after its inflections are undone) are
//    weighed by how often each was seen in WordNet's tagged texts; ties go noun, verb,
//    adjective, adverb;
// 4. one word of context: after a determiner or a possessive a noun reading wins over a verb,
//    after "to", a modal or a subject pronoun a verb reading wins over a noun;
// 5. a word WordNet does not know (a name, a product) is a noun.
class WordNetLexicalTagger final : public LexicalTagger {
public:
  // Loads the lists from `folder`. Missing files leave only the closed lists and rule 5, and
  // `loaded` says so.
  explicit WordNetLexicalTagger(const std::string& folder = "/usr/share/wordnet");

  std::vector<Token> tags(std::string_view text) const override;
  bool loaded() const { return loaded_; }

  // The class of one lower-case word without context.
  WordClass classOf(std::string_view word) const;

private:
  enum Pos { noun, verb, adjective, adverb, posCount };
  // Per class: 0 when WordNet does not have the lemma, else 1 + its tagged-sense count.
  using Weights = std::array<std::uint16_t, posCount>;

  void loadIndex(const std::string& path, Pos pos);
  void loadExceptions(const std::string& path, Pos pos);
  bool hasLemma(const std::string& lemma, Pos pos) const;
  Weights weightsOf(const std::string& word) const;

  std::unordered_map<std::string, Weights> lemmas_;
  std::array<std::unordered_map<std::string, std::string>, posCount> exceptions_;
  bool loaded_ = false;
};

} // namespace orv
