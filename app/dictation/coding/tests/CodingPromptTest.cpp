/*
 * Pins the classing of destination keys, the layout of the built-in term list, its merge with
 * window words and the matching of bundle families. The merge checks index into the term list, so
 * they depend on its order.
 */
#include "app/dictation/coding/CodingPrompt.h"
#include "app/dictation/coding/CodingWindowWords.h"

#include <gtest/gtest.h>

using namespace orv;
using std::nullopt;

// Bundle identifiers are compared with case and hosts without it. A longer key matches only at a
// dot: "gist.github.com" belongs to "github.com", "notgithub.com" does not.
TEST(CodingPrompt, ClassifyDestination) {
  struct Case {
    std::optional<std::string> key;
    std::optional<bool> expected;
  } cases[] = {
      {nullopt, nullopt},
      {"", nullopt},
      {"   ", nullopt},
      {" \tcom.apple.Terminal \u00A0", false},
      {"dev.warp.Warp-Stable", false},
      {"com.microsoft.VSCode.beta", false},
      {"com.apple.TerminalX", nullopt},
      {"com.apple.terminal", nullopt},
      {"com.openai.chat", true},
      {"com.openai.chat.helper", true},
      {"com.openai.codex", false},
      {"claude.ai", false},
      {"CLAUDE.AI", false},
      {"app.claude.ai", false},
      {"chatgpt.com", true},
      {"chat.openai.com", true},
      {"GITHUB.COM", true},
      {"gist.github.com", true},
      {"notgithub.com", nullopt},
      {"linear.app", true},
      {"\ncom.apple.Terminal", nullopt}, // line breaks are not trimmed
  };
  for (const auto& c : cases)
    EXPECT_EQ(CodingPrompt::classifyDestination(c.key), c.expected) << c.key.value_or("(none)");
}

TEST(CodingPrompt, BuiltInTerms) {
  const auto& terms = CodingPrompt::builtInTerms();
  // The count and the positions below are exact, so adding or moving a term means updating them.
  ASSERT_EQ(terms.size(), 134u);
  EXPECT_EQ(terms.front(), "GitHub");
  EXPECT_EQ(terms[92], "App Store Connect");
  EXPECT_EQ(terms[94], "Whisper");
  EXPECT_EQ(terms[126], "Orvindle");
  EXPECT_EQ(terms[125], "Cmd+Fn");
}

TEST(CodingPrompt, MergeWithBuiltInTerms) {
  const auto& terms = CodingPrompt::builtInTerms();
  auto merged = CodingWindowWords::mergeWithBuiltInTerms({"github", "Foo"}, 60);
  ASSERT_EQ(merged.size(), 60u);
  EXPECT_EQ(merged[0], "github");
  EXPECT_EQ(merged[1], "Foo");
  EXPECT_EQ(merged[2], "JSON");
  // "github" stands in for the list's first term and "Foo" takes one more place, so from index 2
  // on merged[i] is terms[i - 1].
  EXPECT_EQ(merged[59], terms[58]);
  EXPECT_TRUE(CodingWindowWords::mergeWithBuiltInTerms({"a"}, 0).empty());
  // Equality also shows that no two built-in terms differ only in case, since the merge would drop
  // the second.
  EXPECT_EQ(CodingWindowWords::mergeWithBuiltInTerms({}, 200), terms);
  auto dupes = CodingWindowWords::mergeWithBuiltInTerms({"Foo", "FOO", "bar", "foo"}, 3);
  // "FOO" is dropped without counting toward the limit, which leaves the third place to the first
  // built-in term.
  EXPECT_EQ(dupes, (std::vector<std::string>{"Foo", "bar", "GitHub"}));
}

TEST(CodingPrompt, MatchesBundleFamily) {
  EXPECT_TRUE(CodingPrompt::matchesBundleFamily({"dev.warp"}, "dev.warp.Warp-Stable"));
  EXPECT_FALSE(CodingPrompt::matchesBundleFamily({"dev.warp"}, "dev.warpx"));
  EXPECT_FALSE(CodingPrompt::matchesBundleFamily({}, "dev.warp"));
}
