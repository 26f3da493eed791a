// The pure guards: the term guard of the enhancement service and the tidy pass's word steps.
#include "app/dictation/enhancement/TidyProvider.h"
#include "app/dictation/enhancement/VoiceService.h"
#include "platform/llm/LocalModelError.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace TidyProvider;

// guardTerms gives back one whole text: the candidate, or the reference when a term was lost. A
// term is lost when the candidate holds fewer whole-word, case-sensitive occurrences of it than
// the reference. With "Ana" twice in the reference and once in the candidate, 1 < 2, so the
// reference comes back.
TEST(GuardTerms, KeepsTheCandidateUnlessATermIsLost) {
  struct Case {
    const char* name;
    std::string candidate, reference;
    std::vector<std::string> terms;
    bool lost;
  };
  // The word boundary decides several rows. A digit or a combining mark after a term continues the
  // word, so "K8s2" holds no "K8s" and "Zoë" plus U+0301 holds no "Zoë". "Anastasia" on both sides
  // counts zero against zero, which is no loss. Extra occurrences in the candidate are no loss
  // either, and the empty term is skipped.
  const std::vector<Case> cases = {
      {"kept", "Ship OrvDB today.", "ship OrvDB today", {"OrvDB"}, false},
      {"letter case counts", "Ship orvdb today.", "ship OrvDB today", {"OrvDB"}, true},
      {"whole words with marks", "Café Zoë opens.", "café Zoë opens", {"Zoë"}, false},
      {"a term followed by a mark is another word", "Zoë\u0301 opens.", "Zoë opens", {"Zoë"}, true},
      {"twice versus once", "Ping Ana about it.", "ping Ana and Ana about it", {"Ana"}, true},
      {"twice versus twice", "Ping Ana, Ana.", "ping Ana Ana", {"Ana"}, false},
      {"inside a word is not an occurrence", "Ping Anastasia.", "ping Ana", {"Ana"}, true},
      {"inside a word in the reference neither",
       "Ping Anastasia.",
       "ping Anastasia",
       {"Ana"},
       false},
      {"a digit ends a word too", "Use K8s2 now.", "use K8s now", {"K8s"}, true},
      {"an added term stays", "Ana, Ana and Ana.", "Ana", {"Ana"}, false},
      {"a term not in the reference is skipped", "Hello.", "hello", {"Ana", ""}, false},
      {"hostile pattern is only text", "The (a+)+$ thing.", "the (a+)+$ thing", {"(a+)+$"}, false},
      {"hostile pattern lost", "The thing.", "the (a+)+$ thing", {"(a+)+$"}, true},
      {"a replacement reference is only text", "Pay $1 now.", "pay $1 now", {"$1"}, false},
      {"later term lost", "Ana and bob.", "Ana and Bob", {"Ana", "Bob"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VoiceService::guardTerms(c.candidate, c.reference, c.terms),
              c.lost ? c.reference : c.candidate);
  }
}

TEST(GuardTerms, AHostileTermOverALongTakeEndsUnderTheStepLimit) {
  // The same take is passed as candidate and as reference, and neither term occurs in it as text,
  // so the counts are zero on both sides. What matters here is that the call returns at all on
  // 20,001 characters.
  std::string take(20000, 'a');
  take += "!";
  // An unescaped "(a+)+$" would backtrack for ever on this; escaped it is a plain search.
  EXPECT_EQ(VoiceService::guardTerms(take, take, {"(a+)+$", std::string(300, 'a') + "b"}), take);
}

TEST(TidyWords, ComparisonWords) {
  // Number words become digits so that "two" and "2" compare equal, but "eleven" stays a word.
  // Straight and curly apostrophes vanish inside a word, letters are lowered, and the hyphen
  // splits "zero-eleven" into "0" and "eleven".
  EXPECT_EQ(words("I'm at two, TEN o’clock: zero-eleven ok"),
            (std::vector<std::string>{"im", "at", "2", "10", "oclock", "0", "eleven", "ok"}));
  // Punctuation alone yields no words, which is what the guard below reports as "empty".
  EXPECT_TRUE(words(" ... ").empty());
}

TEST(TidyCleanOutput, RepliesAreCleaned) {
  struct Case {
    std::string reply, cleaned;
  };
  const std::vector<Case> cases = {
      {"<transcription>Hello there.</ Transcription >", "Hello there."},
      {"Wait \u2014 no \u2013 yes\u2015ok", "Wait, no, yes, ok"},
      {"  \"Quoted.\"  ", "Quoted."},
      {"\u201CCurly.\u201D", "Curly."},
      {"\"\"Twice.\"\"", "\"Twice.\""},
      {"\"Open only.", "\"Open only."},
      {"\"", "\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cleanOutput(c.reply), c.cleaned) << c.reply;
}

TEST(TidyAlignWords, LongestCommonSubsequence) {
  // The two sets hold positions, the first into the raw words and the second into the reply. Here
  // a, c and d are common: "b" at raw position 1 and "x" and "e" at reply positions 1 and 4 stay
  // unmatched.
  auto [raw, reply] = alignWords({"a", "b", "c", "d"}, {"a", "x", "c", "d", "e"});
  EXPECT_EQ(raw, (std::set<size_t>{0, 2, 3}));
  EXPECT_EQ(reply, (std::set<size_t>{0, 2, 3}));
  auto [none, alsoNone] = alignWords({}, {"a"});
  EXPECT_TRUE(none.empty() && alsoNone.empty());
  // Equal lengths either way: the walk advances in the raw words, not in the reply.
  auto [r2, p2] = alignWords({"a", "b"}, {"b", "a"});
  // The match is "b", at raw position 1 and reply position 0. Matching "a" instead would be just
  // as long and give {0} and {1}, so this pins the tie-break.
  EXPECT_EQ(r2, (std::set<size_t>{1}));
  EXPECT_EQ(p2, (std::set<size_t>{0}));
}

// n content words "w0 w1 ..." (distinct, never fillers).
std::vector<std::string> contentWords(size_t n) {
  std::vector<std::string> out;
  // The index makes the words distinct, so a word can align only with itself and the drop counts
  // in the cases are exact. Three words are w0x, w1x and w2x.
  for (size_t i = 0; i < n; ++i)
    out.push_back("w" + std::to_string(i) + "x");
  return out;
}

std::string text(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words)
    out += (out.empty() ? "" : " ") + w;
  return out;
}

// The words without the positions given.
std::vector<std::string> without(std::vector<std::string> words, std::vector<size_t> drop) {
  // Sorting through reverse iterators puts the highest position first. Erasing {1, 9, 20} as 20,
  // 9, 1 leaves the lower positions valid, whereas the other order would shift them. The positions
  // must be distinct and inside the list.
  std::sort(drop.rbegin(), drop.rend());
  for (size_t i : drop)
    words.erase(words.begin() + static_cast<long>(i));
  return words;
}

// guardReason yields no value when the reply may be used and otherwise a short reason, with the
// count at its end where words were dropped or added. The allowance for drops grows with the
// length of the take: three of 40 words pass and four do not, while four of 61 pass and five do
// not.
TEST(TidyGuardReason, Reasons) {
  const auto forty = contentWords(40);
  const auto sixtyOne = contentWords(61);
  const auto hundred = contentWords(100);
  // Takes the list by value, so the shared word lists stay as they are, and inserts in the middle
  // of the text. The list needs at least five words.
  auto withExtra = [](std::vector<std::string> w, std::vector<std::string> extra) {
    w.insert(w.begin() + 5, extra.begin(), extra.end());
    return w;
  };
  struct Case {
    const char* name;
    std::string raw, reply;
    std::vector<std::string> terms;
    std::optional<std::string> reason;
  };
  // The run cases use 100 words so that the total is not what refuses them: "restart said again"
  // also drops four and passes. Four neighbours dropped together are refused unless they repeat
  // what stands beside them, as "p1 q1" does. In the last case "Kubernetes" and n1 to n3 are four
  // new words, yet the term counts as a replacement for "kuber netties", which leaves three
  // additions.
  const std::vector<Case> cases = {
      {"punctuation and capitals only", "so i went to the shop", "So I went to the shop.", {}, {}},
      {"fillers, phrases and stutters dropped",
       "um i i went you know to uh the shop basically",
       "I went to the shop.",
       {},
       {}},
      {"number word and digit", "meet at two", "Meet at 2.", {}, {}},
      {"apostrophe or not", "dont go", "Don't go.", {}, {}},
      {"no words", "hello there", " ... ", {}, "empty"},
      {"repeats the instructions",
       "hello there",
       "Hello there, canonical spelling.",
       {},
       "prompt-leak"},
      {"keeps a tag", "hello there", "<transcription Hello there", {}, "prompt-leak"},
      {"3 drops of 40 are allowed", text(forty), text(without(forty, {1, 9, 20})), {}, {}},
      {"4 drops of 40 are not", text(forty), text(without(forty, {1, 9, 20, 30})), {}, "dropped-4"},
      {"4 drops of 61 are allowed",
       text(sixtyOne),
       text(without(sixtyOne, {1, 9, 20, 30})),
       {},
       {}},
      {"5 drops of 61 are not",
       text(sixtyOne),
       text(without(sixtyOne, {1, 9, 20, 30, 40})),
       {},
       "dropped-5"},
      {"a run of 4 of 100",
       text(hundred),
       text(without(hundred, {10, 11, 12, 13})),
       {},
       "dropped-run-4"},
      {"a run of 3 is no run", text(hundred), text(without(hundred, {10, 11, 12})), {}, {}},
      // A run of 4 in 100 content words passes when the speaker restarted the phrase.
      {"restart said again",
       text(hundred) + " a1 b1 c1 d1 a1 b1 c1 d1",
       text(hundred) + " a1 b1 c1 d1",
       {},
       {}},
      {"restart repeating the two words before it",
       text(hundred) + " p1 q1 r1 s1 p1 q1 t1 u1",
       text(hundred) + " p1 q1 t1 u1",
       {},
       {}},
      {"a run that repeats nothing",
       text(hundred) + " p1 q1 r1 s1 v1 w1 t1 u1",
       text(hundred) + " p1 q1 t1 u1",
       {},
       "dropped-run-4"},
      {"4 extra words in 40",
       text(forty),
       text(withExtra(forty, {"n1", "n2", "n3", "n4"})),
       {},
       "added-4"},
      {"3 extra words in 40", text(forty), text(withExtra(forty, {"n1", "n2", "n3"})), {}, {}},
      {"a canonical replacement is a substitution",
       text(forty) + " kuber netties a b c",
       text(forty) + " Kubernetes a b c n1 n2 n3",
       {"Kubernetes"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(guardReason(c.raw, c.reply, c.terms), c.reason);
  }
}

TEST(TidyCleanTitle, Titles) {
  struct Case {
    std::string given;
    std::optional<std::string> title;
  };
  // Marks and quotes around the title are trimmed, and "..." has nothing left, so it gives no
  // title. Only a title wholly in capitals is recased, which leaves "iOS" alone. Eight words are
  // the limit: a ninth, or a line break, rejects the title instead of shortening it.
  const std::vector<Case> cases = {
      {"\"Budget Review Plan.\"", "Budget Review Plan"},
      {"**# Budget review #**", "Budget review"},
      {"QUARTERLY BUDGET REVIEW", "Quarterly Budget Review"},
      {"iOS Release Notes", "iOS Release Notes"},
      {"one two three four five six seven eight", "one two three four five six seven eight"},
      {"one two three four five six seven eight nine", std::nullopt},
      {"Budget\nReview", std::nullopt},
      {"...", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cleanTitle(c.given), c.title) << c.given;
}

TEST(TidyErrorTag, NamesTypeAndCase) {
  // The code's name is appended for a LocalModelError. Another exception gives its bare type name
  // without the namespace, and its message "x" does not appear. The pass puts this tag after
  // "error:" in its fallback reason.
  EXPECT_EQ(errorTag(std::make_exception_ptr(LocalModelError(LocalModelError::Code::unreachable))),
            "LocalModelError.unreachable");
  EXPECT_EQ(errorTag(std::make_exception_ptr(std::runtime_error("x"))), "runtime_error");
}

} // namespace
} // namespace orv
