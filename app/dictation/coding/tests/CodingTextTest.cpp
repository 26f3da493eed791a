/*
 * Checks the text passes applied to dictated prompts: restoring the casing of known words,
 * rebuilding spoken file names, finding and quoting code, and shaping sentences into a lead line
 * with bullets. The tables pair an input with its exact result and print the input on failure.
 * Rows that come back unchanged matter as much as the others, because they mark where a rule has
 * to stop.
 */
#include "app/dictation/coding/CodingPrompt.h"
#include "app/dictation/coding/CodingWindowWords.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::CodingPrompt;
using Words = std::vector<std::string>;

// A part ends at a hyphen, an underscore or a step from a lowercase letter or digit to a capital.
// "XMLParser" has no such step and stays whole, while "v2Api" splits after the digit.
TEST(VocabularyCasing, SpokenParts) {
  struct Case {
    std::string word;
    Words parts;
  } cases[] = {{"OrderStore", {"order", "store"}},
               {"coding-vocabulary", {"coding", "vocabulary"}},
               {"take_vocabulary", {"take", "vocabulary"}},
               {"README", {"readme"}},
               {"XMLParser", {"xmlparser"}},
               {"iOS", {"i", "os"}},
               {"v2Api", {"v2", "api"}},
               {"__", {}}};
  for (const auto& c : cases)
    EXPECT_EQ(spokenParts(c.word), c.parts) << c.word;
}

// A term spoken as two words is joined even when it is the whole text, but a lone "typescript" or
// "github" stays as typed. A backtick, dot, hyphen or letter directly before the words blocks the
// match, and terms spelled out letter by letter are not joined.
TEST(VocabularyCasing, ApplyVocabularyCasing) {
  Words vocabulary{"TypeScript", "GitHub", "React", "npm", "Next.js", "Cmd+Fn", "PR"};
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"type script", "TypeScript"},
      {"types-cript", "TypeScript"},
      {"TYPE SCRIPT", "TypeScript"},
      {"typescript", "typescript"},
      {"typescript project", "TypeScript project"},
      {"github repo and git hub", "GitHub repo and GitHub"},
      {"github", "github"},
      {"react app", "React app"},
      {"react and re act", "react and re act"},
      {"`type script", "`type script"},
      {".type script", ".type script"},
      {"-type script", "-type script"},
      {"xtype script", "xtype script"},
      {"n p m and p r", "n p m and p r"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(applyVocabularyCasing(c.text, vocabulary), c.expected) << c.text;
}

// Only the last component of a window path is used, so "src/lib/OrderStore.ts" yields
// "OrderStore.ts". Where two window words sound the same, the first wins. "README.md" is restored
// but "package.json" is not, although both have a one-word stem.
TEST(VocabularyCasing, ApplyDottedTerms) {
  struct Case {
    Words window;
    std::string text, expected;
  } cases[] = {
      {{"src/lib/OrderStore.ts"}, "open order store dot ts", "open OrderStore.ts"},
      {{"src/lib/OrderStore.ts"}, "open order-store.ts now", "open OrderStore.ts now"},
      {{"README.md"}, "see readme dot md", "see README.md"},
      {{"package.json"}, "edit package dot json", "edit package dot json"},
      {{".env"}, "dot env", "dot env"},
      {{"index.test.ts"}, "index test dot ts", "index test dot ts"},
      {{"CodingPrompt", "codingPrompt"}, "the coding prompt", "the CodingPrompt"},
      {{"my_var"}, "set my var", "set my_var"},
      {{"VeryLongCamelCaseName"}, "very long camel case name", "very long camel case name"},
      {{"iOS"}, "i os", "i os"},
      {{"take2Words"}, "take2 words", "take2 words"},
      {{"OrderStore"}, "", ""},
      {{}, "no words at all", "no words at all"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(applyDottedTerms(c.text, c.window), c.expected) << c.text;
}

TEST(VocabularyCasing, ASearchThatRunsOutOfStepsIsSkipped) {
  std::string longText;
  // Builds 40000 copies of an 18-character near miss, 720000 characters in all, before the one
  // real match at the end.
  for (int i = 0; i < 40000; ++i)
    longText += "order-order-order ";
  longText += "order store";
  // With a tiny step limit the search gives up and the text stays as it was.
  EXPECT_EQ(applyDottedTerms(longText, {"OrderStore"}, 1), longText);
  // With the default limit the same text is searched to its end, and its last ten characters
  // become the joined name.
  std::string fixed = applyDottedTerms(longText, {"OrderStore"});
  EXPECT_EQ(fixed.substr(fixed.size() - 10), "OrderStore");
}

// "Supabase" counts only because it is in the known set. "v1.2" fails because "2" is no file
// extension, and "example.com/a/b" passes as a path of three pieces.
TEST(CodeTokens, IsCodeToken) {
  std::set<std::string> known{"Supabase"};
  struct Case {
    std::string token;
    bool code;
  } cases[] = {
      {"Supabase", true},
      {"--verbose", true},
      {"-v", false},
      {".env.local", true},
      {".gitignore", true},
      {"page.tsx", true},
      {"README.md", true},
      {"Next.js", false},
      {"node.js", false},
      {"https://a/b.js", false},
      {"src/app/page.tsx", true},
      {"~/Library/Logs", true},
      {"src/components", false},
      {"a/b", false},
      {"./run", true},
      {"useState", true},
      {"macOS", false},
      {"iOS", false},
      {"user_id", true},
      {"hello", false},
      {"example.com/a/b", true},
      {"v1.2", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isCodeToken(c.token, known), c.code) << c.token;
}

TEST(CodeTokens, WrapCodeInBackticks) {
  struct Case {
    // The default lets rows leave the vocabulary out. The two "Supabase" rows share one text, so
    // only the vocabulary explains their different results.
    std::string text, expected;
    Words vocabulary = {};
  } cases[] = {
      {"run npm run build then check src/app/page.tsx",
       "run `npm run build` then check `src/app/page.tsx`"},
      {"set the --verbose flag and edit .env.local",
       "set the `--verbose` flag and edit `.env.local`"},
      {"pass -v too", "pass -v too"},
      {"use useState in the component", "use `useState` in the component"},
      {"the user_id column", "the `user_id` column"},
      {"deploy with swift build and xcodebuild", "deploy with `swift build` and `xcodebuild`"},
      {"on macOS and iOS", "on macOS and iOS"},
      {"fix Next.js and node.js", "fix Next.js and node.js"},
      {"see ~/Library/Logs", "see `~/Library/Logs`"},
      {"read README.md.", "read `README.md`."},
      {"check src/components", "check src/components"},
      {"the a/b path", "the a/b path"},
      {"deploy to Supabase now", "deploy to `Supabase` now", {"Supabase"}},
      {"deploy to Supabase now", "deploy to Supabase now"},
      {"open https://example.com/api/users", "open https://`example.com/api/users`"},
  };
  for (const auto& c : cases) {
    std::string once = wrapCodeInBackticks(c.text, c.vocabulary);
    EXPECT_EQ(once, c.expected) << c.text;
    // A second pass must change nothing, which guards against nested backticks when text goes
    // through the function again.
    EXPECT_EQ(wrapCodeInBackticks(once, c.vocabulary), once) << "twice: " << c.text;
  }
}

// The path comes first because tokens precede built-in terms. "npm" and "npm run build" are both
// listed even though one contains the other, and a word said twice is listed once.
TEST(CodeTokens, CodeTerms) {
  struct Case {
    std::string text;
    Words vocabulary, expected;
  } cases[] = {
      {"fix src/app/page.tsx and run npm run build",
       {},
       {"src/app/page.tsx", "npm", "npm run build"}},
      {"use `useState.` here", {}, {"useState"}},
      {"check the repo and the JSON config", {}, {"JSON"}},
      {"", {}, {}},
      {"deploy Supabase and Supabase", {"Supabase"}, {"Supabase"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(codeTerms(c.text, c.vocabulary), c.expected) << c.text;
}

// The first item becomes the lead line without a marker and the rest become bullets, whatever
// markers the input used. A "then" after a comma is dropped and its clause capitalized, while
// separate sentences keep theirs. "Error:" on its own line stays as the lead, but with text on the
// same line the label goes.
TEST(PromptShaping, ShapeSections) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"Task:\nFix the login bug\nContext: it started yesterday",
       "Fix the login bug\n- it started yesterday"},
      {"Fix the login bug. Then run the tests. Don't push.",
       "Fix the login bug.\n- Then run the tests.\n- Don't push."},
      {"fix the login bug, then run the tests and don't push",
       "Fix the login bug.\n- Run the tests.\n- Don't push."},
      {"Fix the login bug", "Fix the login bug"},
      {"Here's the prompt:\n1. fix the bug\n2) add a test", "fix the bug\n- add a test"},
      {"- first item\n- second item", "first item\n- second item"},
      {"\u2022 first item\n* second item", "first item\n- second item"},
      {"Notes:", "Notes:"},
      {"", ""},
      {"  \n ", ""},
      {"Error:\nbuild failed", "Error:\n- build failed"},
      {"Error: build failed", "build failed"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shapeSections(c.text), c.expected) << c.text;
}

// Fillers and polite openings are removed before the clauses are laid out. A request moves ahead
// of a plain statement, as "Check the layout code." does, yet "Fix it." stays behind the sentence
// that "it" points to. A text of nothing but fillers comes back as it was.
TEST(PromptShaping, TidyFillers) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"um okay so can you fix the login bug, then run the tests and don't push",
       "Fix the login bug.\n- Run the tests.\n- Don't push."},
      {"the login page is broken, fix it", "The login page is broken.\n- Fix it."},
      {"so basically the sidebar flickers, check the layout code and then commit",
       "Check the layout code.\n- The sidebar flickers.\n- Commit."},
      {"uh I want you to add like 5 retries", "Add 5 retries."},
      {"okay so can you please just fix it", "Fix it."},
      {"I want to refactor the parser, can you also add tests",
       "Add tests.\n- To refactor the parser."},
      {"", ""},
      {"um uh", "um uh"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tidyFillers(c.text), c.expected) << c.text;
}

// Verbs are found regardless of case, and a text without a leading word has no imperative. A text
// that cannot be split comes back as its own single clause.
TEST(PromptShaping, VerbAndReferenceTests) {
  EXPECT_TRUE(mentionsImperativeVerb("please FIX this"));
  EXPECT_FALSE(mentionsImperativeVerb("the sidebar flickers"));
  EXPECT_TRUE(startsWithImperativeVerb("Run the tests."));
  EXPECT_FALSE(startsWithImperativeVerb("123"));
  EXPECT_TRUE(refersBack("Fix it."));
  EXPECT_FALSE(refersBack("Fix the bug."));
  EXPECT_EQ(splitClauses("just one clause"), Words{"just one clause"});
}
