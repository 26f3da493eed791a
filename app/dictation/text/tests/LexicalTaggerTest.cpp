/*
 * Checks the word classes and text ranges that the tagger gives, first through the shared instance
 * and then through one whose word lists cannot be found. The helper drops the ranges, so the
 * tables compare classes in word order; ranges have a test of their own.
 */
#include "app/dictation/text/WordNetLexicalTagger.h"

#include <gtest/gtest.h>

using orv::LexicalTagger;
using orv::WordNetLexicalTagger;
using C = LexicalTagger::WordClass;

namespace {

// Keeps the order of the tags, one class per word, so a missing or extra token shows up as a
// vector of another length.
std::vector<C> classes(const LexicalTagger& tagger, std::string_view text) {
  std::vector<C> out;
  for (const auto& t : tagger.tags(text))
    out.push_back(t.wordClass);
  return out;
}

} // namespace

TEST(WordNetLexicalTagger, Table) {
  const auto& tagger = LexicalTagger::shared();
  struct Case {
    std::string text;
    std::vector<C> want;
  } cases[] = {
      {"buy fresh milk quickly", {C::verb, C::adjective, C::noun, C::adverb}},
      {"the call", {C::determiner, C::noun}},
      {"we book the rooms", {C::pronoun, C::verb, C::determiner, C::noun}},
      {"I don't like 3 of them",
       {C::pronoun, C::verb, C::preposition, C::number, C::preposition, C::pronoun}},
      {"twenty first boxes", {C::number, C::adjective, C::noun}},
      {"Kubernetes, Zorblax!", {C::noun, C::noun}},
      {"um and to it's", {C::interjection, C::conjunction, C::particle, C::pronoun}},
      {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(classes(tagger, c.text), c.want) << c.text;
}

// Ranges are half-open byte offsets: "milk" fills bytes 2 to 5 after two blanks, which gives {2,
// 6}, and the comma at 6 stays outside.
TEST(WordNetLexicalTagger, RangesCoverWordsOnly) {
  // The size is asserted before the elements are read, as indexing a shorter vector would be
  // undefined.
  const auto tokens = LexicalTagger::shared().tags("  milk,  eggs. ");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].range, (orv::TextRange{2, 6}));
  EXPECT_EQ(tokens[1].range, (orv::TextRange{9, 13}));
}

// Without the lists "quick" and "ran" both fall back to noun, while "the" and "seven" keep their
// classes, which therefore do not depend on the directory.
TEST(WordNetLexicalTagger, MissingListsLeaveClosedWordsAndNouns) {
  WordNetLexicalTagger tagger("/nonexistent-wordnet");
  EXPECT_FALSE(tagger.loaded());
  EXPECT_EQ(classes(tagger, "the quick fox ran"),
            (std::vector<C>{C::determiner, C::noun, C::noun, C::noun}));
  EXPECT_EQ(tagger.classOf("seven"), C::number);
}
