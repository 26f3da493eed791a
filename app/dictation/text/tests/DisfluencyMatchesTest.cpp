// The readers that find the rule tidy's matches without scanning the whole text must find what
// the expressions themselves find: ASCII is read directly, anything else is left to the
// expression, so both sides of that line are here.
#include "app/dictation/text/DisfluencyMatches.h"
#include "app/dictation/text/StylerPatterns.h"
#include "app/dictation/text/StylerSpan.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::OnDeviceStyler;

namespace {

// The sizes must agree before the loop, because want is indexed by got's length. ASSERT leaves
// this helper only, so the caller goes on with its other comparisons. Captured groups are compared
// as well as ranges, since two matches may cover the same bytes and still split them differently.
void expectSame(const std::vector<RegexMatch>& got, const std::vector<RegexMatch>& want,
                const std::string& text) {
  ASSERT_EQ(got.size(), want.size()) << text;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].range, want[i].range) << text;
    EXPECT_EQ(got[i].groups, want[i].groups) << text;
  }
}

} // namespace

TEST(DisfluencyMatches, FindWhatTheExpressionsFind) {
  // The later texts hold what a byte-wise reader could get wrong: combining marks, no-break and
  // wide spaces, curly apostrophes, stray or cut-off UTF-8 bytes, and characters whose case
  // folding reaches ASCII, such as the Kelvin sign with "k" and the long s with "s".
  const std::string texts[] = {
      "",
      "um so um I um think",
      "Um. UHH, errm\tahh, hmm mm mmm m uhm umbrella drum",
      "um1 1um _um um_ um' 'um um’ ’um um-ok um, , um.. um,\t x",
      "umé éum um\u0301 caf\u00e9 um \u00a0um",
      "the the report, The the THE end, we should,\twe should go",
      "I think, I think we should; a b c a b c a b c d",
      "don't don't do it, don’t don’t, naïve naïve, ß ss SS ß",
      "the theory the theory the them, x1 x1, a' a' 'a 'a",
      "had had that that two two, one hundred one hundred",
      "and, then or , so but,\tyes AND,\nno band, x_and, y 1and, z",
      "and\u00a0, x and ,\u00a0x but,\u2003then or,\u00a0\u00a0y and,",
      "\xff um \xc3 and, then \xe2\x82 the the",
      "K k \u212a k \u017f s, st \ufb06",
  };
  for (const std::string& text : texts) {
    expectSame(fillerMatches(text), StylerPatterns::filler().findAll(text), text);
    expectSame(repeatedRunMatches(text), StylerPatterns::repeatedRun().findAll(text), text);
    expectSame(connectorCommaMatches(text), StylerPatterns::connectorComma().findAll(text), text);
  }
}

TEST(Spans, ReadAsTheWordExpressionReadsThem) {
  const std::string texts[] = {
      "Don’t 3:30 it's-ok",
      "a:b: :c 'd e' f’’g h’",
      "caf\u00e9 e\u0301 \u0663\u0664 x\U0001D400y",
      "\xff ab\xc3 cd \xe2\x82",
      "",
  };
  for (const std::string& text : texts) {
    const auto spans = Span::of(text);
    const auto found = StylerPatterns::word().findAll(text);
    // Stops the test on a mismatch, which keeps the index into found within bounds.
    ASSERT_EQ(spans.size(), found.size()) << text;
    for (std::size_t i = 0; i < spans.size(); ++i)
      EXPECT_EQ(spans[i].range, found[i].range) << text;
  }
  // The second argument caps the number of spans: the text has four words and two come back,
  // counted from the start.
  const auto firstTwo = Span::of("can you check it", 2);
  ASSERT_EQ(firstTwo.size(), 2u);
  EXPECT_EQ(firstTwo[1].word, "you");
}
