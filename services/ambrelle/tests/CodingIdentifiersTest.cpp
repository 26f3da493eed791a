// Picking code identifiers out of a window's text, and ranking them.
#include "services/ambrelle/CodingIdentifierHarvester.h"

#include "base/IcuRegex.h"

#include <gtest/gtest.h>

#include <random>

namespace orv {
namespace {

using Words = std::vector<std::string>;

TEST(CodingIdentifiersTest, TheRankedListsOfTexts) {
  struct Case {
    std::string text;
    Words expected;
  } cases[] = {
      {"", {}},
      {"let hello Hello", {}},
      {"server.py \u2014 MyProject\nlet userId = fetchUser(userId)",
       {"userId", "fetchUser", "MyProject", "server.py"}},
      {"fetchData userId", {"userId", "fetchData"}},
      {"userId fetchData", {"fetchData", "userId"}},
      {"open src/components/UserCard.tsx now", {"UserCard.tsx", "src/components/UserCard.tsx"}},
      {"see services/backend/internal/handlers/apiv/main.py", {"main.py"}}, // 47 characters
      {"~/projects/app/README.md", {"README.md", "projects/app/README.md"}},
      {"JSONParser URLSession HTMLElement iPhone iOS", {"iOS", "iPhone"}},
      {"SCREAMING_CASE snake_case_name A_B x_y kebab-case-name my-app Kebab-Case",
       {"my-app", "kebab-case-name", "x_y", "A_B", "snake_case_name", "SCREAMING_CASE"}},
      {"_fooBar __init__ foo_", {"fooBar"}},
      {"build2024 3f2a9c1 deadbeef12 v1.2.3 ab", {}},
      {"getThisQuiteLongButStillFineName alpha_beta_gamma_delta_epsilon_zeta_eta_theta_iota_kappa",
       {}},
      {"config.yaml.bak archive.tar.gz photo.JPEG node_modules/react/index.js",
       {"index.js", "node_modules/react/index.js", "photo.JPEG", "archive.tar.gz",
        "config.yaml.bak"}},
      {"fetchUserDataNo123 fetchUserDataNo12", {"fetchUserDataNo12"}},
      {"pk_live_token_name Eyj_token_name eyJhbGciOi keep_this", {"keep_this"}},
      {"mail sam.lee@example.org and https://example.org/fetchUser/userProfile", {}},
      // Three beat two, even when the two were written last.
      {"alphaBeta gammaDelta alphaBeta alphaBeta gammaDelta", {"alphaBeta", "gammaDelta"}},
      // Only the last 12,000 characters are looked at.
      {"fetchUser " + std::string(11995, ' ') + "userId", {"userId"}},
      {"fetchUser " + std::string(11984, ' ') + "userId", {"userId", "fetchUser"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CodingIdentifierHarvester::identifiers(c.text, 40), c.expected) << c.text;
}

TEST(CodingIdentifiersTest, AtMostTheLimitAreReturned) {
  std::string text;
  Words expected;
  for (char a = 'a'; a < 'a' + 41 / 26 + 1; ++a)
    for (char b = 'a'; b <= 'z' && expected.size() < 41; ++b) {
      const std::string word = std::string("item") + char(a - 32) + b;
      text += word + " ";
      expected.insert(expected.begin(), word);
    }
  expected.pop_back(); // the 41st: the one written first
  EXPECT_EQ(CodingIdentifierHarvester::identifiers(text, 40), expected);
  EXPECT_EQ(CodingIdentifierHarvester::identifiers(text, 0), Words{});
}

// The blanking of URLs and e-mail addresses does what the patterns' replacement does.
TEST(CodingIdentifiersTest, URLsAndAddressesAreBlankedAsThePatternsWould) {
  const IcuRegex patterns = IcuRegex::compile(R"([A-Za-z][A-Za-z0-9+.-]*://\S+|\S+@\S+)");
  const std::vector<std::string> pieces = {"a", "Z", "7", ":",  "/",      "@",      ".",   "+",
                                           "-", "_", " ", "\n", "\u00e9", "\u2003", "://", "x@y"};
  std::mt19937 random(29);
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    const size_t length = random() % 14;
    for (size_t i = 0; i < length; ++i)
      text += pieces[random() % pieces.size()];
    EXPECT_EQ(CodingIdentifierHarvester::withoutURLsAndEmails(text), patterns.replaceAll(text, " "))
        << text;
  }
}

TEST(CodingIdentifiersTest, WordShapes) {
  struct Case {
    const char* word;
    bool identifier, secret;
  } cases[] = {
      {"fetchUser", true, false},
      {".eslintrc", true, false}, // a dot-name (the scan trims its dot away)
      {"src/app", true, false},
      {"--verbose", false, false},
      {"a@b.io", false, false},
      {"0123456", false, false},
      {"sk_live_abc", false, true},
      {"GHP_xyz", false, true},
      {"AKIAabcdef", false, true},
      {"whsec_abc", false, true},
      {"github_patAbc", false, true},
      {"xoxb-token", false, true},
      {"rk_test_key", false, true},
      {"MixedCase123Word", false, true}, // 16 characters, both cases, three digits
      {"MixedCase12Words", true, false},
      {"mixedcase123words", false, false}, // no upper case: not a secret, not a shape either
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodingIdentifierHarvester::isIdentifierLike(c.word), c.identifier) << c.word;
    EXPECT_EQ(CodingIdentifierHarvester::looksLikeSecret(c.word), c.secret) << c.word;
  }
}

} // namespace
} // namespace orv
