/*
 * Checks how repositories are matched to a meeting topic, from the splitting of names into words,
 * through the score of a single candidate, to the order and number of those returned. It also
 * checks that stopping the avatar service cancels its loop. The scoring table ranks one candidate
 * at a time, so a wrong score cannot hide behind another entry.
 */
#include "app/meetings/MeetingRepoResolver.h"
#include "app/meetings/MeetingAvatarService.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

using R = MeetingRepoResolver;

MeetingRepoCandidate entry(std::string path, std::string name,
                           std::vector<std::string> aliases = {}) {
  // The 0.5 is a score that rank() has to replace: no case below expects it back.
  return {std::move(path), std::move(name), std::move(aliases), 0.5};
}
MeetingTopic titledTopic(std::string title, std::vector<std::string> summary = {},
                   std::optional<std::string> hint = std::nullopt) {
  MeetingTopic t;
  t.title = std::move(title);
  t.summary = std::move(summary);
  t.projectHint = std::move(hint);
  return t;
}

TEST(RepoResolver, TextNormalisations) {
  EXPECT_EQ(R::squashedName("Billing Service"), "billingservice");
  EXPECT_EQ(R::squashedName("billing-service"), "billingservice");
  EXPECT_EQ(R::squashedName("BILLING\nSERVICE"), "billingservice");
  // Spaces, hyphens and line breaks are dropped, but underscores and full stops stay. That is why
  // "billing_service" would not equal "billing service" as an exact name.
  EXPECT_EQ(R::squashedName("billing_service.v2"), "billing_service.v2");
  // A run of capitals ends before the one that starts the next word, so "JSONParser" gives json
  // and parser. A digit stays with the word before it, and the capital after it starts a new one:
  // client2, go.
  EXPECT_EQ(R::projectTokens("JSONParserKit apiClient2Go"),
            (std::set<std::string>{"json", "parser", "kit", "api", "client2", "go"}));
  EXPECT_EQ(R::projectTokens("--über_Café--"), (std::set<std::string>{"über", "café"}));
  EXPECT_TRUE(R::projectTokens(" -- ").empty());
}

TEST(RepoResolver, Scores) {
  struct Case {
    const char* name;
    std::optional<std::string> guess;
    MeetingTopic topic;
    MeetingRepoCandidate entry;
    std::optional<double> score; // nothing: dropped
  };
  // Without an exact name the score is 0.8 times shared words over all distinct words. "Billing
  // API" and "billing-service" share one of three, so 0.8 / 3 = 0.267. Words of the summary do not
  // enter this share; they only decide whether a path with an apps or web folder earns 0.1 more.
  const Case cases[] = {
      {"exact name", "billing service", titledTopic("Invoices"), entry("/c/billing", "Billing-Service"),
       1.0},
      {"exact alias", "billing service", titledTopic("Invoices"),
       entry("/c/b", "Ledger", {"billing_service", "BILLING SERVICE"}), 1.0},
      {"exact from the topic's hint", std::nullopt, titledTopic("Invoices", {}, "billing-service"),
       entry("/c/b", "Billing Service"), 1.0},
      {"exact with the apps bonus", "billing service", titledTopic("Invoices", {"The app is slow"}),
       entry("/c/apps/billing", "Billing-Service"), 1.1},
      {"word overlap", std::nullopt, titledTopic("Billing API"), entry("/c/b", "billing-service"),
       0.8 / 3},
      {"no overlap", std::nullopt, titledTopic("Billing API"), entry("/c/p", "Payments"), std::nullopt},
      {"one bonus, not two", std::nullopt, titledTopic("Billing API", {"the website"}),
       entry("/c/apps/web/b", "billing-service"), 0.8 / 3 + 0.1},
      {"web folder bonus", std::nullopt, titledTopic("Billing API", {"our sites"}),
       entry("/c/web/b", "billing-service"), 0.8 / 3 + 0.1},
      {"capital Apps earns nothing", std::nullopt, titledTopic("Billing API", {"the website"}),
       entry("/c/Apps/b", "billing-service"), 0.8 / 3},
      {"bonus only when the topic speaks of apps", std::nullopt, titledTopic("Billing API"),
       entry("/c/apps/b", "billing-service"), 0.8 / 3},
      {"bonus alone is not enough", std::nullopt, titledTopic("Billing", {"the app"}),
       entry("/c/apps/x", "Payments"), std::nullopt},
      {"nothing to compare", std::nullopt, titledTopic(""), entry("/c/x", "--"), std::nullopt},
  };
  for (const auto& c : cases) {
    auto ranked = R::rank(c.guess, c.topic, {c.entry});
    if (!c.score) {
      EXPECT_TRUE(ranked.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(ranked.size(), 1u) << c.name;
    EXPECT_NEAR(ranked[0].score, *c.score, 1e-12) << c.name;
    EXPECT_EQ(ranked[0].path, c.entry.path) << c.name;
    EXPECT_EQ(ranked[0].aliases, c.entry.aliases) << c.name;
  }
}

TEST(RepoResolver, OrderAndLimit) {
  // "beta gamma" shares two of the topic's three words, 0.8 * 2 / 3 = 0.533, so its longer path
  // still comes second. The three entries with one shared word get 0.267 each, and the shortest
  // path among them, /a/b, takes the last place.
  auto ranked = R::rank("alpha", titledTopic("alpha beta gamma"),
                        {entry("/a/beta", "beta"), entry("/a/Zeta", "gamma"),
                         entry("/a/longer", "beta gamma"), entry("/x/alpha", "Alpha"),
                         entry("/a/b", "beta")});
  std::vector<std::string> paths;
  for (const auto& c : ranked)
    paths.push_back(c.path);
  // 1.0 first; then 0.4 twice; shorter path first; five above 0.25 give three.
  EXPECT_EQ(paths, (std::vector<std::string>{"/x/alpha", "/a/longer", "/a/b"}));

  // All four names score the same, so the path alone decides. Decomposed, the accented letter
  // would begin with e and sort before f; composed it is U+00E9 and sorts after. Zeta beats beta
  // because a capital Z has the lower code point.
  auto ties = R::rank(std::nullopt, titledTopic("beta"),
                      {entry("/a/beta", "beta"), entry("/a/Zeta", "beta"),
                       entry("/a/e\u0301", "beta"), entry("/a/f", "beta")});
  paths.clear();
  for (const auto& c : ties)
    paths.push_back(c.path);
  // Equal length counts user-perceived characters; then code point order of the composed form.
  EXPECT_EQ(paths, (std::vector<std::string>{"/a/f", "/a/e\u0301", "/a/Zeta"}));
}

TEST(AvatarService, StopWithoutATaskDoesNothing) {
  MeetingAvatarService service("/tmp/avatars", 5, 1);
  service.stop();
  EXPECT_FALSE(service.loop);
  // Copies of a handle share their cancelled state, so this one still shows the cancel after
  // stop() has emptied loop.
  Cancellable task;
  service.loop = task;
  service.stop();
  EXPECT_TRUE(task.isCancelled());
  EXPECT_FALSE(service.loop);
}

} // namespace
