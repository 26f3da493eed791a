/*
 * Checks the rule passes that clean a take without a model, from the removal of fillers and
 * repeats to questions, lists and paragraphs. Most passes are tested alone on plain strings, so
 * their results may still lack capitals or end marks that another pass adds. The tidy as a whole
 * differs from the single passes in that it can refuse and return nothing. The last test runs it
 * from many threads at once, since the passes share their tables and patterns.
 */
#include "app/dictation/text/RuleTidy.h"
#include "app/dictation/text/Questions.h"
#include "app/dictation/text/RulePasses.h"
#include "app/dictation/text/SpokenList.h"
#include "app/dictation/text/StylerPatterns.h"
#include "app/dictation/text/StylerSpan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace orv;
using namespace orv::OnDeviceStyler;

// Drops fillers and a word or short phrase that directly follows its twin. The first copy is the
// one kept, so "The the THE end" gives "The end". Repeated number words stay, because "two two
// hundred" may be meant, and so do pairs that grammar allows, such as "had had". "call Sam call
// Sam" is folded, but the four words of "send the big report" are too long a phrase. A comma
// beside a removed filler goes with it.
TEST(TidyDisfluencies, Table) {
  struct Case {
    std::string text;
    std::string want;
  } cases[] = {
      {"um so um I um think", "so I think"},
      {"Um.", ""},
      {"so um, I think", "so I think"},
      {"we need two two hundred chairs", "we need two two hundred chairs"},
      {"one hundred one hundred", "one hundred one hundred"},
      {"it was that that mattered", "it was that that mattered"},
      {"she had had enough", "she had had enough"},
      {"call Sam call Sam tomorrow", "call Sam tomorrow"},
      {"the the report", "the report"},
      {"I think, I think we should", "I think we should"},
      {"send the big report send the big report now",
       "send the big report send the big report now"},
      {"and, then we go", "and then we go"},
      {"yes or, no", "yes or no"},
      {"The the THE end", "The end"},
      {"  spaced   out  ", "spaced out"},
      {"hmm mmm errr ahh uhh umm ok", "ok"},
      {"umbrella user hummus", "umbrella user hummus"}, // fillers only as whole words
      {"STRASSE straße gesperrt", "STRASSE gesperrt"},  // case folding may change lengths
      {"we should,\twe should go", "we should go"},
      {"don’t don’t do it", "don’t do it"},
      {"the theory the theory", "the theory"},
      {"the them", "the them"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tidyDisfluencies(c.text), c.want) << c.text;
}

// Returns a value only when the tidy changed something that matters and left some words. Raising
// the first letter is enough, as "so i think" shows, but trimming the outer blanks is not.
TEST(RuleTidy, Table) {
  struct Case {
    std::string take;
    // An empty optional tells the caller that there is no tidied text to use, which is not the
    // same as an empty string.
    std::optional<std::string> want;
  } cases[] = {
      {"um so um I um think", "So I think"},
      {"um so um i um think", "So i think"}, // lower-case takes are not refused for their "i"
      {"so i think", "So i think"},
      {"Um.", std::nullopt},            // nothing left
      {"So I think", std::nullopt},     // nothing to tidy
      {"  So I think  ", std::nullopt}, // only blanks to trim
      {"call Sam call Sam tomorrow", "Call Sam tomorrow"},
      {"the the report is, um, ready", "The report is, ready"},
      {"we need two two hundred chairs", "We need two two hundred chairs"},
      {"we met Dave at the PR review. um Sam left early",
       "We met Dave at the PR review. Sam left early"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ruleTidy(c.take), c.want) << c.take;
}

TEST(RuleTidy, RefusesLossyTidies) {
  // The filler expression takes "ummmm", which is not a filler word: the walk cannot explain it.
  EXPECT_EQ(ruleTidy("ummmm I think so"), std::nullopt);
  // The capital after the full stop makes "Paris" a name that the take did not have.
  EXPECT_EQ(ruleTidy("uh ok. paris is nice"), std::nullopt);
  // A repeat next to its twin is explained; a filler too.
  EXPECT_EQ(ruleTidy("um i i have it"), "I have it");
  // Repeats are compared without regard to case, and keeping the first copy saves the capital of
  // "Sam".
  EXPECT_EQ(ruleTidy("call Sam sam now"), "Call Sam now");
}

// Several openers in a row go together, as in "hi ok, so call me", but only if a letter follows
// them. That keeps a take made of openers alone from becoming empty, and leaves "so 5 things"
// whole.
TEST(Openers, Table) {
  struct Case {
    std::string text;
    std::string want;
  } cases[] = {
      {"okay so call me", "call me"},
      {"Hey, so call me", "call me"},
      {"hi ok, so call me", "call me"},
      {"yeah so", "yeah so"}, // no letter follows
      {"so", "so"},
      {"so what", "what"},
      {"also call me", "also call me"},
      {"so 5 things", "so 5 things"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stripTakeOpener(c.text), c.want) << c.text;

  // "okay so" marks a new topic and turns into a paragraph break, while "yeah" just disappears.
  // The word that now leads its sentence is raised.
  EXPECT_EQ(stripSentenceOpeners("so we won. okay so next week we play. yeah it was great"),
            "We won.\n\nNext week we play. It was great");
}

// A question opener in mid-sentence gets a full stop before it, and its letter case is left to
// other passes. No cut is made after a comma, after "if", or where the words before belong to the
// question, as in "what time can we meet".
TEST(LoneIAndRunOnQuestions, Table) {
  // The word alone and the one in "i'm" are raised, but an "i" directly before a full stop is left
  // as it is.
  EXPECT_EQ(fixLoneI("i think i. will go, i'm here"), "I think i. will go, I'm here");
  // Letters inside longer words must not change, so "hi" and "ii" come back untouched.
  EXPECT_EQ(fixLoneI("I hi ii"), "I hi ii");
  struct Case {
    std::string text;
    std::string want;
  } cases[] = {
      {"I sent the draft can you check it", "I sent the draft. can you check it"},
      {"I wonder if can you", "I wonder if can you"},
      {"I sent it, can you check", "I sent it, can you check"},
      {"what time can we meet", "what time can we meet"},
      {"here it is could someone look", "here it is. could someone look"},
      {"hi can you call me", "hi. can you call me"},
      {"I can you", "I can you"},
      // A whole run of white space is one boundary, however long.
      {"I sent the draft \t\n can you check it", "I sent the draft. can you check it"},
      {"done" + std::string(3000, ' ') + "can you", "done. can you"},
      {"done" + std::string(3000, '\n') + "ok", "done" + std::string(3000, '\n') + "ok"},
  };
  // The rows with 3,000 blanks also guard against a pattern that tries each blank anew; where no
  // question follows, all the line breaks must survive.
  for (const auto& c : cases)
    EXPECT_EQ(splitRunOnQuestions(c.text), c.want) << c.text;
}

// Names that are also common words, "may" and "march", are never raised, while "june" is. The
// lookup takes the whole word with its apostrophe, so "friday's" is not found and stays.
TEST(DayNames, Table) {
  struct Case {
    std::string text;
    std::string want;
  } cases[] = {
      {"I'll send it on monday and may come in march",
       "I'll send it on Monday and may come in march"},
      {"friday plan, june and july", "Friday plan, June and July"},
      {"friday's plan", "friday's plan"}, // the span is "friday's"
      {"mondays", "mondays"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(capitaliseDayNames(c.text), c.want) << c.text;
}

// Works sentence by sentence, and a line break ends a sentence as well. A final full stop is
// replaced by the question mark, not kept beside it, and an exclamation mark stays. An opening
// word alone proves nothing: "what a day" is no question, and "is" needs something after it.
TEST(MarkQuestions, Table) {
  struct Case {
    std::string text;
    std::string want;
  } cases[] = {
      {"can you send it", "can you send it?"},
      {"what is the time", "what is the time?"},
      {"what time is it", "what time is it"},
      {"what a day", "what a day"},
      {"Is Sam coming", "Is Sam coming?"},
      {"is the report ready.", "is the report ready?"},
      {"whats up. fine!", "whats up? fine!"},
      {"what's up", "what's up?"},
      {"did it work? yes", "did it work? yes"},
      {"done. are you there\ncould we go", "done. are you there?\ncould we go?"},
      {"is", "is"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(markQuestions(c.text), c.want) << c.text;

  // The question may come after a plain sentence; the first one does not decide.
  EXPECT_TRUE(isQuestion("fine. can you come"));
  EXPECT_TRUE(isQuestion("ok?"));
  EXPECT_FALSE(isQuestion("what a day. fine"));
  EXPECT_FALSE(isQuestionSentence("is"));
  EXPECT_FALSE(isQuestionSentence("is sam coming")); // lower case: no name
}

// Number words become list markers only when each has an entry of its own, so "one two three" and
// a marker at the very end are refused. A noun being counted, as in "two eggs", refuses the whole
// list. Words ahead of the first marker become a heading with a colon, without openers such as
// "okay so", and a joining "and" before a marker is dropped. Number words give numbered lines,
// while "first" and "second" stay words.
TEST(SpokenList, Table) {
  struct Case {
    std::string text;
    // Set, it puts the heading and each step in paragraphs of their own; otherwise ordinal steps
    // run on in one line.
    bool paragraphs;
    // Nothing is returned when the text is not a list, so the caller can go on with its own copy.
    std::optional<std::string> want;
  } cases[] = {
      {"things for tomorrow one buy milk two call Sam three book the car", false,
       "Things for tomorrow:\n1. Buy milk\n2. Call Sam\n3. Book the car"},
      {"one apple two pears", false, std::nullopt},
      {"one two three", false, std::nullopt},
      {"first do A then second do B", false, "First, do A. Second, do B."},
      {"so my plan firstly wake up and then secondly eat.", true,
       "My plan:\n\nFirst, wake up.\n\nSecond, eat."},
      {"okay so shopping one milk, two bread and three cheese", false,
       "Shopping:\n1. Milk\n2. Bread\n3. Cheese"},
      {"one milk, two eggs and three bread", false, std::nullopt}, // "two eggs" is a count
      {"one a two b three", false, std::nullopt}, // the last marker may not be the last word
      {"the first time and the second time", false, std::nullopt},
      {"one and two and three", false, std::nullopt},
      {"", false, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(spokenList(c.text, c.paragraphs), c.want) << c.text;
}

TEST(Clauses, SplitAndSocialParagraphs) {
  // After a comma just "and" is cut, which leaves "then we left"; without a comma the whole "and
  // then" goes, which leaves "done".
  EXPECT_EQ(splitClauses("we met; Sam spoke, and then we left. fine and then done"),
            (std::vector<std::string>{"we met", "Sam spoke", "then we left", "fine", "done"}));
  // Pieces without words are skipped, so callers never get an empty clause from bare punctuation.
  EXPECT_TRUE(splitClauses(" . ; ").empty());
  EXPECT_EQ(socialParagraphs("Great day. Thanks all."), "Great day.\n\nThanks all.");
  // The first and last sentence stand alone and the middle ones share a paragraph: four sentences
  // make three blocks.
  EXPECT_EQ(socialParagraphs("One. Two. Three. Four."), "One.\n\nTwo. Three.\n\nFour.");
  EXPECT_EQ(socialParagraphs("Just one."), "Just one.");
  // A text that already has a line break keeps its own layout.
  EXPECT_EQ(socialParagraphs("Line. One\nLine two."), "Line. One\nLine two.");
}

// An apostrophe or colon between characters stays inside a word, whereas a hyphen splits it: three
// blank-separated pieces give four spans. The stored word is in lower case with a straight
// apostrophe, so lookups need just one spelling.
TEST(Spans, WordsWithInnerMarks) {
  auto spans = Span::of("Don’t 3:30 it's-ok");
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(spans[0].word, "don't");
  EXPECT_EQ(spans[1].word, "3:30");
  EXPECT_EQ(spans[2].word, "it's");
  // The index names the later of two spans, and the gap before it is examined: here the hyphen
  // between "it's" and "ok". Index 0 has nothing before it and is false.
  EXPECT_TRUE(joinedBySpaceOrHyphen(spans, 3, "Don’t 3:30 it's-ok"));
  EXPECT_FALSE(joinedBySpaceOrHyphen(spans, 0, "Don’t 3:30 it's-ok"));
  EXPECT_TRUE(StylerPatterns::listMarker().matchesIn("1. item"));
  EXPECT_TRUE(StylerPatterns::listMarker().matchesIn("-> item"));
  // A hyphen counts as a marker only with a blank after it, which keeps words that start with one.
  EXPECT_FALSE(StylerPatterns::listMarker().matchesIn("-item"));
}

// Eight threads make 50 rounds each, 400 in all, and compare with a result worked out beforehand
// on one thread.
TEST(RuleTidy, SharedTablesAndPatternsServeManyThreads) {
  const std::string take = "um so we met Dave at the the PR review. uh call Sam call Sam monday";
  const auto expected = ruleTidy(take);
  // Stops here if the take was refused, since comparing empty results with each other would show
  // little.
  ASSERT_TRUE(expected);
  // Threads only count mismatches in this atomic; the one check comes after all have been joined,
  // which also keeps the captured locals alive long enough.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i)
        if (ruleTidy(take) != expected || markQuestions("can you come") != "can you come?")
          ++wrong;
    });
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(wrong.load(), 0);
}
