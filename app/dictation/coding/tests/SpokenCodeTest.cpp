/*
 * Drives the rules, tables and text helpers of CodingPrompt with fixed inputs and exact expected
 * results. The SpokenCodeRules tests take the parts one at a time: table sizes, number words, the
 * replacement rules in table order, list markers and letter runs. The SpokenCodeRewriting tests
 * then run the whole rewrite and the splitter it can be built on. Cases sit in local arrays walked
 * by one loop, and nearly every check prints its input, so a failure names its case. Many rows are
 * near misses that must come back unchanged, and these matter as much as the rows that change.
 */
#include "app/dictation/coding/CodingPrompt.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::CodingPrompt;

TEST(SpokenCodeRules, EveryRuleAndPatternCompilesAndTheTablesHaveTheirCounts) {
  // Fatal on purpose: with a wrong count the per-rule loop below would only add noise, so the test
  // ends here. The later counts use EXPECT, so one run reports every table that differs.
  ASSERT_EQ(rules().size(), 74u);
  // The safe rules must form one block at the front of the table: indexes 0 to 43 are safe, 44 to
  // 73 are not. A safe rule added at the end fails here even when the total is updated. The
  // message counts from one, so index 44 is reported as rule 45.
  for (size_t i = 0; i < rules().size(); ++i)
    EXPECT_EQ(rules()[i].safe, i < 44) << "rule " << i + 1;
  // Each pattern is run once on empty text and must find nothing, so a pattern that can match zero
  // characters fails here. The list holds pointers so that the patterns are used in place and not
  // copied.
  for (const IcuRegex* p : {&dottedFileNamePattern(),
                            &doubleDashFlagPattern(),
                            &spokenSlashPattern(),
                            &spokenDotPattern(),
                            &slashFileNamePattern(),
                            &slashFolderPattern(),
                            &apiPathPattern(),
                            &routePathPattern(),
                            &spokenPathPattern(),
                            &spokenSourceFilePattern(),
                            &codeTokenPattern(),
                            &cliCommandPattern(),
                            &sentenceBreakPattern(),
                            &headerOnlyLinePattern(),
                            &inlineHeaderPattern(),
                            &negationPattern(),
                            &fillerPattern(),
                            &leadingFillerPattern(),
                            &midSentenceRequestPattern(),
                            &likeFillerPattern(),
                            &clauseBreakPattern()})
    EXPECT_FALSE(p->matchesIn(""));
  EXPECT_EQ(fileExtensions().size(), 39u);
  EXPECT_EQ(branchPrefixes().size(), 9u);
  EXPECT_EQ(domainSuffixes().size(), 8u);
  EXPECT_EQ(slashStopWords().size(), 20u);
  EXPECT_EQ(dotStopWords().size(), 21u);
  EXPECT_EQ(identifierStopWords().size(), 47u);
  EXPECT_EQ(guardIgnoredTerms().size(), 10u);
  EXPECT_EQ(imperativeVerbs().size(), 39u);
  EXPECT_EQ(spokenPortNumbers().size(), 15u);
  EXPECT_EQ(pathSegmentNames().size(), 7u);
  // The count can be checked by hand. Below one hundred there are 19 words up to nineteen, 8 tens
  // and 72 compounds spelled with a hyphen or a space, which makes 171. Then come 9 plain
  // hundreds, and 9 times 171 remainders with or without "and", which is 3078. 171 + 9 + 3078 =
  // 3258.
  EXPECT_EQ(numberWords().size(), 3258u);
}

TEST(SpokenCodeRules, NumberWords) {
  struct Case {
    const char* key;
    int value; // 0: not a key
  } cases[] = {{"twenty-one", 21},
               {"twenty one", 21},
               {"one hundred and five", 105},
               {"one hundred five", 105},
               {"two hundred", 200},
               {"nine hundred and ninety-nine", 999},
               {"nineteen", 19},
               {"zero", 0},
               {"a hundred", 0},
               {"hundred", 0},
               {"one thousand", 0}};
  // Uses find and not operator[], so that looking up an absent word can't add it to the table.
  for (const auto& c : cases) {
    auto it = numberWords().find(c.key);
    EXPECT_EQ(it == numberWords().end() ? 0 : it->second, c.value) << c.key;
  }
}

// Covers the plain replacement rules without the rest of the rewrite. A rule must respect word
// edges: "git hubs" and ".git hub" stay as they are, while "git-hub" and a doubled space still
// give "GitHub". Longer names must survive the rules for shorter ones, as in "x code gen and x
// code".
TEST(SpokenCodeRules, RulesApplied) {
  struct Case {
    std::string spoken, expected;
    // True applies only the rules marked safe. "jason" shows the difference: it becomes "JSON"
    // with the full table and stays "jason" with the safe part.
    bool safeOnly;
  } cases[] = {
      {"git hub", "GitHub", false},
      {"Git Hub", "GitHub", false},
      {"git-hub", "GitHub", false},
      {"git  hub", "GitHub", false},
      {"get hub", "GitHub", false},
      {"git hubs", "git hubs", false},
      {".git hub", ".git hub", false},
      {"/git hub", "/git hub", false},
      {"-git hub", "-git hub", false},
      {"git hub actions", "GitHub Actions", false},
      {"command f-n", "Cmd+Fn", false},
      {"command f n", "Cmd+Fn", false},
      {"dot env dot local", ".env.local", false},
      {"jason", "JSON", false},
      {"jason", "jason", true},
      {"async slash await", "async/await", true},
      {"read me dot md", "README.md", true},
      {"x code gen and x code", "XcodeGen and Xcode", true},
      {"tail wind css and tail wind", "Tailwind CSS and Tailwind", false},
      {"use callback", "useCallback", true},
      {"pocket sphinx", "PocketSphinx", true},
  };
  for (const auto& c : cases) {
    std::string text = c.spoken;
    // Each rule works on the output of the one before it, so table order is part of the behaviour.
    // Moving a rule can change a result even if no expression was edited.
    for (const auto& r : rules())
      if (!c.safeOnly || r.safe)
        text = r.expression.replaceAll(text, r.replacement);
    EXPECT_EQ(text, c.expected) << c.spoken;
  }
}

// A marker counts only when a space follows it, so "-word" and "1.word" are left alone. Numbers of
// one or two digits are markers and "123." is not. Trailing spaces go as well: "3. keep  " gives
// "keep".
TEST(SpokenCodeRules, StripListMarkerAndLetterRuns) {
  struct Case {
    std::string line, expected;
  } cases[] = {{"- word", "word"},         {"-word", "-word"},      {"12) word", "word"},
               {"123. word", "123. word"}, {"1.word", "1.word"},    {"\u2022   word", "word"},
               {"* item ", "item"},        {"3. keep  ", "keep  "}, {"plain", "plain"}};
  for (const auto& c : cases)
    EXPECT_EQ(stripListMarker(c.line), c.expected) << c.line;
  // Everything that is not a letter ends a run, digits included, so "42x" leaves just "x" and
  // "don't" falls into two runs.
  EXPECT_EQ(letterRuns("don't stop-now 42x"),
            (std::vector<std::string>{"don", "t", "stop", "now", "x"}));
  EXPECT_EQ(letterRunsWithApostrophes("don't stop"), (std::vector<std::string>{"don't", "stop"}));
}

// Much of the rewrite depends on context, and the rows pair up to show it. "slash users slash me"
// stays as spoken, yet after "call the endpoint" the same kind of phrase becomes a path. "check
// line breaks" has no number after "line" and is kept, as is "com dot example" with only two
// parts.
TEST(SpokenCodeRewriting, Pipeline) {
  struct Case {
    // Numbers are joined by what was said: "eighty eighty" is 80 next to 80 and gives 8080, "five
    // four three two one" gives 54321, and "one hundred and twenty three" is one number, 123.
    std::string spoken, expected;
    // With the safe part only, the first case must come back untouched: flags, the localhost port
    // and "jason" all stay as spoken.
    bool safeOnly = false;
    std::vector<std::string> vocabulary = {};
  } cases[] = {
      {"dash dash force and localhost three thousand and jason",
       "dash dash force and localhost three thousand and jason", true},
      {"", ""},
      {"nothing to see here, just Node.js", "nothing to see here, just Node.js"},
      {"run it with dash dash dry dash run", "run it with --dry-run"},
      {"use double dash Dry dash Run", "use --dry-run"},
      {"check out a branch called feature slash new login page and then push",
       "check out a branch called feature/new-login-page and then push"},
      {"merge into fix slash crash on launch before release",
       "merge into fix/crash-on-launch before release"},
      {"open localhost three thousand", "open localhost:3000"},
      {"localhost colon eight thousand", "localhost:8000"},
      {"run on localhost 3000", "run on localhost:3000"},
      {"keep localhost:3000", "keep localhost:3000"},
      {"start the server on port eighty eighty", "start the server on port 8080"},
      {"port five four three two one", "port 54321"},
      {"look at line forty two of the file", "look at line 42 of the file"},
      {"go to line one hundred and twenty three", "go to line 123"},
      {"line two", "line 2"},
      {"check line breaks", "check line breaks"},
      {"rename it to com dot example dot my app and it runs",
       "rename it to com.example.my-app and it runs"},
      {"com dot apple dot terminal is open", "com.apple.terminal is open"},
      {"com dot example", "com dot example"},
      {"com dot example dot todo list and it runs",
       "com.example.TodoList and it runs",
       false,
       {"com.example.TodoList"}},
      {"open info dot plist", "open Info.plist"},
      {"edit package dot json", "edit package.json"},
      {"info dot json", "info.json"},
      {"next dot config dot mjs", "next.config.mjs"},
      {"open the user profile view dot swift", "open the UserProfileView.swift"},
      {"edit use auth hook dot ts", "edit useAuthHook.ts"},
      {"the API client.swift", "the ApiClient.swift"},
      {"the view.swift", "the view.swift"},
      {"hit slash api slash users slash me", "hit /api/users/me"},
      {"call the endpoint slash users slash id", "call the endpoint /users/id"},
      {"open tilde slash code slash my app", "open ~/Code/my app"},
      {"open tilde slash library slash logs", "open ~/Library/logs"},
      {"library slash logs slash app dot log", "~/Library/Logs/app.log"},
      {"tilde slash code slash app slash main dot swift", "~/Code/app/main.swift"},
      {"dot slash scripts slash build dot sh", "./scripts/build.sh"},
      {"dot dot slash shared slash utils", "../shared/utils"},
      {"source slash components slash button dot tsx", "src/components/button.tsx"},
      {"slash users slash me", "slash users slash me"},
      {"a slash b", "a slash b"},
      {"open slash app slash main dot swift", "open/app/main.swift"},
      {"library slash launch agents slash my agent dot plist",
       "~/Library/LaunchAgents/my-agent.plist"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rewriteSpokenCode(c.spoken, c.safeOnly, c.vocabulary), c.expected) << c.spoken;
}

TEST(SpokenCodeRewriting, SplitByPattern) {
  // Pieces are trimmed and empty ones dropped, so the separator at the end adds no third, empty
  // piece.
  EXPECT_EQ(splitByPattern(" a slash  b slash ", spokenSlashPattern()),
            (std::vector<std::string>{"a", "b"}));
  // Blank text gives an empty list, not a list holding one empty string.
  EXPECT_EQ(splitByPattern("   ", spokenSlashPattern()), std::vector<std::string>{});
  EXPECT_EQ(splitByPattern(" one ", spokenSlashPattern()), std::vector<std::string>{"one"});
}
