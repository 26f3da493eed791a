#include "app/dictation/text/ProtectedTerms.h"
#include "app/dictation/text/GazetteerNameTagger.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::OnDeviceStyler;
using Terms = std::unordered_set<std::string>;

namespace {
// Tags nothing: shows what the capital-letter rule alone gives.
struct NoNames : NameTagger {
  std::vector<Name> names(std::string_view) const override { return {}; }
};
} // namespace

TEST(ProtectedTerms, Table) {
  struct Case {
    std::string text;
    Terms want;
  } cases[] = {
      {"we met Dave at the PR review. Sam left early", {"dave", "pr", "sam"}},
      {"so i think", {}},
      {"So i think", {}},
      {"I said Hi to Cheers and Dr Who at 3PM", {}}, // "who" is a stop word
      {"the Q3 numbers and 3PM", {}},
      {"meet O'Brien and McDonald’s team", {"obrien", "mcdonalds"}},
      {"list: Apples -> Pears", {}}, // list items and line starts say nothing
      {"first line\nSecond line", {}},
      {"", {}},
      {"Um, The plan", {}},     // fillers, stop words
      {"Sam called", {"sam"}},  // a sentence start counts when the tagger knows the name
      {"Will you call me", {}}, // "Will" is a given name, but here it is a verb
      {"I asked Grace about it", {"grace"}},
      {"I asked Will about it", {}}, // tagged, but "will" is a stop word
      {"Rose Taylor is here", {"rose", "taylor"}},
      {"we flew to New York", {"new", "york"}},
      {"Paris is lovely", {"paris"}},
      {"Acme Ltd sent it", {"acme", "ltd"}},
      {"É\xcc\x81tienne said Élan", {"élan"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(protectedTerms(c.text), c.want) << c.text;
}

TEST(ProtectedTerms, CapitalsAloneSkipSentenceStarts) {
  EXPECT_EQ(protectedTerms("we met Dave at the PR review. Sam left early", NoNames()),
            (Terms{"dave", "pr"}));
}

TEST(GazetteerNameTagger, NeverTagsByCapitalsAlone) {
  GazetteerNameTagger tagger;
  struct Case {
    std::string text;
    std::vector<std::string> want;
  } cases[] = {
      {"Tomorrow Morning The Report", {}},
      {"so i think sam is here", {}}, // lower case is never a name
      {"Sam Taylor and Dr Zog", {"Sam", "Taylor", "Zog"}},
      {"Grace period ends. Ask Grace", {"Grace"}},
      {"Hope you are well", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const auto& n : tagger.names(c.text))
      got.emplace_back(c.text.substr(n.range.begin, n.range.length()));
    EXPECT_EQ(got, c.want) << c.text;
  }
}
