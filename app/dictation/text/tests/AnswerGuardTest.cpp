/*
 * Pins down, mostly through tables of literal rows, how an answer to a dictated text is cleaned,
 * measured and then accepted or refused. The cleaning step and the small measures (limits, label,
 * edit distance, near match, marks, list detail) are tested on their own, while guardReason takes
 * the dictated text, the answer and the settings together and gives one tag or none. No state
 * passes between rows, so they can be added or reordered freely. The loops use EXPECT rather than
 * ASSERT, so a failing row is reported with its text or name and the rest of the table still runs.
 */
#include "app/dictation/text/AnswerGuard.h"
#include "app/dictation/text/AnswerCleanup.h"

#include <gtest/gtest.h>

using namespace orv::OnDeviceStyler;
using OptString = std::optional<std::string>;
using Strings = std::vector<std::string>;

namespace {

// Joins the copies with single spaces and none at the ends; zero or negative times gives an empty
// string. The "too-long" row uses nine copies of a three-word sentence, so 27 words stand against
// the 3 dictated.
std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    if (i)
      out += ' ';
    out += piece;
  }
  return out;
}

// n distinct lower-case words, "w1 w2 ...", spelled with letters only.
std::string distinctWords(int n) {
  std::string out;
  // Counting starts at 1 in the suffix below, so each word gets at least one letter after "word";
  // with 0 the digit loop would add nothing.
  for (int i = 0; i < n; ++i) {
    if (i)
      out += ' ';
    out += "word";
    // Writes the decimal digits of i + 1 as letters a to j, lowest digit first: i = 0 gives
    // "wordb", and i = 9 gives 10, hence "wordab". Different numbers give different suffixes, so
    // no word repeats, and the absence of digits keeps the run-on rows clear of the number checks.
    for (int v = i + 1; v > 0; v /= 10)
      out += static_cast<char>('a' + v % 10);
  }
  return out;
}

} // namespace

TEST(CleanAnswer, Table) {
  // Many rows come in pairs that mark where a rule stops. "Subject:" at the very start goes with
  // its line, but "The subject:" stays; quotes go when they enclose the whole answer, but not
  // around one word, and a lone quote mark stays. Expected texts also show the first letter of a
  // line raised, as in "Moved" after the newline, and four or more blank lines reduced to one.
  // Dashes become a comma and a space whether or not spaces surround them.
  struct Case {
    std::string answer, want;
  } cases[] = {
      {"Sure! Here's the rewritten email:\nThe meeting moved to Tuesday.",
       "The meeting moved to Tuesday."},
      {"Here is your cleaned up message:\n\nsee you soon", "See you soon"},
      {"Subject: Tuesday\n\nThe meeting moved.", "The meeting moved."},
      {"The subject: Tuesday\nmoved", "The subject: Tuesday\nMoved"},
      {"\"See you at five.\"", "See you at five."},
      {"\u201CSee you at five.\u201D", "See you at five."},
      {"\"See\" you at five.", "\"See\" you at five."},
      {"\"", "\""},
      {"wait \u2014 I mean Friday", "Wait, I mean Friday"},
      {"wait\u2013I mean\t\u2015 Friday", "Wait, I mean, Friday"},
      {"[Email]\nThe plan works.\n[Rewritten text]  \nDone.", "The plan works.\nDone."},
      {"## Plan  \nFirst **bold** step", "Plan\nFirst bold step"},
      {"```\ncode block\n```", "Code block"},
      {"<dictation>hello there</dictation>", "Hello there"},
      {"One.\n\n\n\n\nTwo.", "One.\n\nTwo."},
      {"  \n", ""},
      {"Here is the plan: we go on Monday", "Here is the plan: we go on Monday"},
      // Openings after white space beyond ASCII, or in other cases, still reach the patterns.
      {"\u00a0SUBJECT: Tuesday\nThe meeting moved.", "The meeting moved."},
      {"\t certainly, below is a revised note:\nGo.", "Go."},
      {"\u2003OK here's your email:\nGo.", "Go."},
      {"< Dictation >go</dictation >", "Go"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cleanAnswer(c.answer), c.want) << c.answer;
}

TEST(KeptAndAddedLimits, Table) {
  // The two limits depend on the pocket, and compressing lowers the first without touching the
  // second: "text" goes from 0.85 to 0.45 and keeps 0.25, "meeting" goes from 0.6 to 0.45 and
  // keeps 0.4. A change to one pocket's pair should therefore be made in both modes where both are
  // listed.
  struct Case {
    std::string pocket;
    bool compresses;
    KeptAndAddedLimits want;
  } cases[] = {
      {"text", false, {0.85, 0.25}},  {"note", false, {0.8, 0.3}},    {"list", false, {0.6, 0.35}},
      {"social", false, {0.65, 0.4}}, {"meeting", false, {0.6, 0.4}}, {"code", false, {0.6, 0.4}},
      {"email", false, {0.7, 0.35}},  {"custom", false, {0.7, 0.35}}, {"text", true, {0.45, 0.25}},
      {"meeting", true, {0.45, 0.4}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(keptAndAddedLimits(c.pocket, c.compresses), c.want) << c.pocket;
}

TEST(SpeakerLabel, Table) {
  // A label comes back trimmed and lower-cased, so callers can compare it without regard to case.
  // The word before the colon need not be a known one ("Ana" gives "ana"), but a clock time, a
  // colon on a later line and a colon with nothing before it give no label.
  struct Case {
    std::string answer;
    OptString want;
  } cases[] = {
      {"Speaker: send it", "speaker"},
      {"  Note : send it", "note"},
      {"Meeting at 3:30", std::nullopt},
      {"send it\nSpeaker: hi", std::nullopt},
      {"no colon", std::nullopt},
      {": empty", std::nullopt},
      {"Ana: hi", "ana"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(speakerLabel(c.answer), c.want) << c.answer;
}

TEST(EditDistance, Table) {
  // Distances count characters, not bytes: "é" takes two bytes in UTF-8, yet replacing it with "e"
  // costs 1, and "été" to "ete" costs 2. "kitten" to "sitting" costs 3: k to s, e to i, and an
  // added g. Against an empty string the cost is the other string's length.
  struct Case {
    std::string a, b;
    std::size_t want;
  } cases[] = {
      {"", "", 0},         {"jon", "john", 1},       {"kitten", "sitting", 3},
      {"abc", "", 3},      {"caf\u00e9", "cafe", 1}, {"flaw", "lawn", 2},
      {"same", "same", 0}, {"naïve", "naive", 1},    {"été", "ete", 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(editDistance(c.a, c.b), c.want) << c.a << " / " << c.b;
}

TEST(NearMatch, Table) {
  // The allowance grows with the word's length. At four letters, "abcd" refuses "ab", which is two
  // edits away; "cafés" accepts "cafe" at two edits and "kubernetes" accepts "cubernetis" at two,
  // but "cubernitis" at three is refused. A word may also equal several list words run together,
  // as "back" and "end" give "backend"; they must stand in that order, so "end", "front" does not
  // give "frontend".
  struct Case {
    std::string word;
    Strings words;
    bool want;
  } cases[] = {
      {"john", {"jon"}, true},
      {"jon", {"jan", "x"}, true},
      {"bob", {"rob"}, true},
      {"bobby", {"rob"}, false},
      {"kubernetes", {"kubernetis"}, true},
      {"kubernetes", {"cubernetis"}, true},
      {"kubernetes", {"cubernitis"}, false},
      {"backend", {"back", "end"}, true},
      {"backend", {"back"}, false},
      {"frontendapi", {"front", "end", "api"}, true},
      {"frontend", {"end", "front"}, false},
      {"word", {}, false},
      {"abcdef", {"abcd"}, true}, // two apart, allowed for a long word
      {"abcdef", {"abc"}, false}, // three apart by length alone
      {"abcd", {"ab", "abcdef"}, false},
      {"cafés", {"cafe"}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nearMatch(c.word, c.words), c.want) << c.word;
}

TEST(PunctuationMarks, Table) {
  // Marks come back in text order with duplicates possible, and a newline counts as one of them.
  // The spaces and the hyphen in the input leave no trace in the result.
  EXPECT_EQ(punctuationMarks("Hi, Sam. Ready?\nYes! a;b:c - d"), ",.?\n!;:");
  EXPECT_EQ(punctuationMarks(""), "");
}

// Every check of the guard, each with the tag it gives.
TEST(GuardReason, Checks) {
  // One call gives at most one tag, so a row's answer has to trip its own check without being
  // stopped by another one first. Keep the other words of a new row as close to the dictated text
  // as its case allows. Several rows reuse the same texts and change one setting, such as the
  // pocket or the compress flag, which shows that the setting alone decides.
  struct Case {
    // The pocket changes what counts as a fault. Dropping "one" from "the old one" is fine in
    // "code" but "number-lost" in "note"; a question turned into a statement passes in "list" but
    // not in "note"; and "could you" may be added in "email", where "final draft" and "big"
    // together may not.
    std::string name, given, answer, pocket;
    // Terms are looked up with exact case and as whole words: "ios" and "iOSX" both fail to keep
    // "iOS". The entry " C++ " has spaces around it and is still found in "ship C++ today".
    Strings vocabulary;
    // The user's name acts as a label and as a term: "Ana:" in front of the answer is a speaker
    // label, and an unspoken "ana" inside it is an added term, while an email may be signed with
    // it.
    OptString user;
    bool compresses;
    // An empty optional means the answer passes. Some tags carry a measured value: in the
    // "dropped" row four of the eight dictated words survive, which gives "dropped-50pct". The
    // comparison is on the whole tag, so a change in what is counted shows up here too. The run-on
    // rows fix a boundary: with a single comma 35 words pass and 36 do not, and with no mark 35
    // already fail.
    OptString want;
  } cases[] = {
      {"empty", "send the file", " ... ", "note", {}, {}, false, "empty"},
      {"prompt leak",
       "send the file",
       "The speaker wants the file.",
       "note",
       {},
       {},
       false,
       "prompt-leak"},
      {"prompt leak tag",
       "send the file",
       "<dictation>send the file",
       "note",
       {},
       {},
       false,
       "prompt-leak"},
      {"preamble",
       "can you send the file",
       "Here is the file you asked for.",
       "note",
       {},
       {},
       false,
       "preamble"},
      {"preamble said",
       "here is the plan we go monday",
       "Here is the plan, we go Monday.",
       "note",
       {},
       {},
       false,
       std::nullopt},
      {"preamble sure", "send the file", "Sure, send the file.", "note", {}, {}, false, "preamble"},
      {"reply", "can you do that", "Yes, I can do that.", "note", {}, {}, false, "reply"},
      {"reply said",
       "yes I can do that",
       "Yes, I can do that.",
       "note",
       {},
       {},
       false,
       std::nullopt},
      {"speaker label",
       "send the file",
       "Speaker: send the file.",
       "note",
       {},
       {},
       false,
       "speaker-label"},
      {"speaker label name",
       "send the file",
       "Ana: send the file.",
       "note",
       {},
       "Ana",
       false,
       "speaker-label"},
      {"note label", "send the file", "Note: send the file.", "note", {}, {}, false, std::nullopt},
      {"signoff added",
       "send the file",
       "Send the file. Thanks",
       "note",
       {},
       {},
       false,
       "signoff-added"},
      {"term lost",
       "Kubernetes is down and Kubernetes is slow",
       "Kubernetes is down and slow.",
       "note",
       {"Kubernetes"},
       {},
       false,
       "term-lost"},
      {"term case",
       "the iOS build failed",
       "The ios build failed.",
       "note",
       {"iOS"},
       {},
       false,
       "term-lost"},
      {"term inside word",
       "the iOS build failed",
       "The iOSX build failed.",
       "note",
       {"iOS"},
       {},
       false,
       "term-lost"},
      {"term with symbols",
       "ship C++ today",
       "Ship C today.",
       "note",
       {" C++ "},
       {},
       false,
       "term-lost"},
      {"name lost",
       "ask Dave about the venue",
       "Ask about the venue.",
       "note",
       {},
       {},
       false,
       "name-lost"},
      {"name respelled",
       "I talked with Jon about the venue",
       "I talked with John about the venue.",
       "meeting",
       {"John"},
       {},
       false,
       std::nullopt},
      {"words added",
       "please send me the report before the meeting starts today",
       "Please send me the final draft report before the meeting starts today.",
       "text",
       {},
       {},
       false,
       "words-added"},
      {"words added compresses",
       "please send me the report before the meeting starts today",
       "Please send me the final draft report before the meeting starts today.",
       "text",
       {},
       {},
       true,
       std::nullopt},
      {"one word added",
       "please send me the report before the meeting starts today",
       "Please send me the final report before the meeting starts today.",
       "text",
       {},
       {},
       false,
       std::nullopt},
      {"email stop words free",
       "please send me the report before the meeting",
       "Please could you send me the report before the meeting.",
       "email",
       {},
       {},
       false,
       std::nullopt},
      {"email words added",
       "please send me the report before the meeting",
       "Please send me the final draft report before the big meeting.",
       "email",
       {},
       {},
       false,
       "words-added"},
      {"email may sign",
       "send the report cheers",
       "Send the report. Cheers, Ana",
       "email",
       {},
       "Ana",
       false,
       std::nullopt},
      {"name added",
       "send the report to the team",
       "Send the report to the team and Gary.",
       "note",
       {},
       {},
       false,
       "name-added"},
      {"list detail lost",
       "buy milk eggs and fresh bread",
       "- Buy milk\n- Eggs\n- Bread",
       "list",
       {},
       {},
       false,
       "list-detail-lost"},
      {"list kept",
       "buy milk eggs and fresh bread",
       "- Buy milk\n- Eggs\n- Fresh bread",
       "list",
       {},
       {},
       false,
       std::nullopt},
      {"term added",
       "run the deploy command",
       "Run the kubectl deploy command.",
       "note",
       {"kubectl"},
       {},
       false,
       std::string(termAddedTag)},
      {"name term added",
       "run the deploy command",
       "Run the deploy command, ana.",
       "note",
       {},
       "Ana",
       false,
       std::string(termAddedTag)},
      {"number lost", "meet at 5 today", "Meet today.", "note", {}, {}, false, "number-lost"},
      {"number added",
       "meet at 5 today",
       "Meet at 5 or 6 today.",
       "note",
       {},
       {},
       false,
       "number-added"},
      {"number pairs",
       "meet at three thirty today",
       "Meet at 330 today.",
       "note",
       {},
       {},
       false,
       std::nullopt},
      {"number extras",
       "meet at half past two today",
       "Meet at 2:30 today.",
       "note",
       {},
       {},
       false,
       std::nullopt},
      {"quarter extras",
       "meet at quarter past two today",
       "Meet at 2:15 today.",
       "note",
       {},
       {},
       false,
       std::nullopt},
      {"no extras",
       "meet at two today",
       "Meet at 2:15 today.",
       "note",
       {},
       {},
       false,
       "number-added"},
      {"code pronoun",
       "delete the old one and keep the new one",
       "Delete the old and keep the new.",
       "code",
       {},
       {},
       false,
       std::nullopt},
      {"note pronoun",
       "delete the old one and keep the new one",
       "Delete the old and keep the new.",
       "note",
       {},
       {},
       false,
       "number-lost"},
      {"question lost",
       "can you send the report",
       "Send the report.",
       "note",
       {},
       {},
       false,
       "question-lost"},
      {"question list",
       "can you send the report",
       "Send the report.",
       "list",
       {},
       {},
       false,
       std::nullopt},
      {"too long",
       "send the file",
       repeated("send the file.", 9),
       "note",
       {},
       {},
       false,
       "too-long"},
      {"run-on 35", distinctWords(35), distinctWords(35), "note", {}, {}, false, "run-on"},
      {"one mark 35",
       distinctWords(35),
       distinctWords(35) + ",",
       "note",
       {},
       {},
       false,
       std::nullopt},
      {"one mark 36", distinctWords(36), distinctWords(36) + ",", "note", {}, {}, false, "run-on"},
      {"tail lost",
       "send the report then book the venue and order lunch",
       "Send the report and book.",
       "meeting",
       {},
       {},
       false,
       "tail-lost"},
      {"dropped",
       "send report book venue order lunch call sam",
       "Order lunch and call Sam.",
       "meeting",
       {},
       {},
       false,
       "dropped-50pct"},
      {"added",
       "send the report",
       "Send the report with budget figures, staffing plans, venue costs and catering notes.",
       "meeting",
       {},
       {},
       false,
       "added-7"},
      {"allowed stems",
       "send the report",
       "Decision: send the report. Action: send it.",
       "meeting",
       {},
       {},
       false,
       std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(guardReason(c.given, c.answer, c.pocket, c.vocabulary, c.user, c.compresses), c.want)
        << c.name;
}

TEST(GuardReason, TermCountsAgreeHoweverTheTextIsRead) {
  // Well-formed text of a take's size is counted by hand; ill-formed text goes to the pattern.
  struct Case {
    // Occurrences are counted as free-standing matches without overlap. "DaveDave Dave" holds one
    // "Dave", "C++ and C++x" holds one "C++", and "x x x" holds one "x x"; accented letters close
    // off a word just as ASCII ones do. The term is lost when the answer has fewer than the
    // dictated text, as with two "naïve" against one.
    std::string given, answer, term;
    bool lost;
  } cases[] = {
      {"use C++ and C++x", "Use C++.", "C++", false},
      {"use C++ and C++ now", "Use C++.", "C++", true},
      {"Dave_x and Dave", "Dave_x.", "Dave", true},
      {"aDave Dave1 Davé Dave", "Dave.", "Dave", false},
      {"éDave Daveé Dave", "Dave", "Dave", false},
      {"naïve naïve", "naïve", "naïve", true},
      {"DaveDave Dave", "Dave", "Dave", false},
      {"x x x", "x x", "x x", false},
  };
  for (const auto& c : cases) {
    // Only the "term-lost" verdict matters here. Short answers such as "Dave." may earn another
    // tag, so any other tag, or none, counts as the term not being lost.
    EXPECT_EQ(guardReason(c.given, c.answer, "note", {c.term}, {}, false).value_or("") ==
                  "term-lost",
              c.lost)
        << c.given;
    // The same ending goes on both texts after a space, so it changes neither count and the
    // verdict must match the first call.
    EXPECT_EQ(
        guardReason(c.given + " ÿ", c.answer + " ÿ", "note", {c.term}, {}, false).value_or("") ==
            "term-lost",
        c.lost)
        << c.given;
  }
}

TEST(GuardReason, HostileVocabularyStaysBounded) {
  // A term made of regular-expression syntax is matched literally.
  std::string given = std::string(4000, 'a') + " (a+)+$ x";
  // The term occurs literally once in the dictated text and not in "b", so it is lost. Read as an
  // expression, its nested repeat could make a backtracking matcher try an exponential number of
  // ways to split the run of 4000 letters.
  EXPECT_EQ(guardReason(given, "b", "note", {"(a+)+$"}, {}, false), "term-lost");
  // "[b]" is kept, brackets included. The other terms are a lone backslash, a replacement-style
  // "$1" and an empty string; none of them may raise an error or a tag.
  EXPECT_EQ(guardReason("a [b] c", "A [b] c.", "note", {"[b]", "\\", "$1", ""}, {}, false),
            std::nullopt);
}

TEST(ListDetailLost, Table) {
  // Plurals are forgiven, since "plumbers" is kept by "plumber", and so are lost numbers, fillers
  // and the verb "buy". Describing words are not: losing "fresh" or "urgently" is enough for the
  // tag, and so is losing "Sam's". An empty dictated text has nothing to lose.
  struct Case {
    std::string given, answer;
    OptString want;
  } cases[] = {
      {"buy milk eggs and fresh bread", "- Buy milk\n- Eggs\n- Bread", "list-detail-lost"},
      {"buy milk eggs and fresh bread", "- Milk\n- Eggs\n- Fresh bread", std::nullopt},
      {"call the plumbers urgently", "- Call the plumber", "list-detail-lost"},
      {"call the plumbers urgently", "- Call the plumber urgently", std::nullopt},
      {"book 3 rooms for twenty people", "- Book rooms for people", std::nullopt},
      {"um so we need the projector", "- Projectors", std::nullopt},
      {"take Sam's van", "- Take the van", "list-detail-lost"},
      {"", "- anything", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(listDetailLost(c.given, c.answer), c.want) << c.given << " / " << c.answer;
}

namespace {

// A tagger that reads every word as the class it is given.
class FixedTagger final : public orv::LexicalTagger {
public:
  explicit FixedTagger(WordClass c) : class_(c) {}
  // Splits at the space character alone and gives half-open byte ranges: "order pizza" yields 0 to
  // 5 and 6 to 11. Trailing spaces end the loop without adding an empty token.
  std::vector<Token> tags(std::string_view text) const override {
    std::vector<Token> out;
    std::size_t at = 0;
    while (at < text.size()) {
      auto start = text.find_first_not_of(' ', at);
      if (start == std::string_view::npos)
        break;
      // find gives npos for the last word; npos is the largest size value, so min turns it into
      // the end of the text.
      auto end = std::min(text.find(' ', start), text.size());
      out.push_back({{start, end}, class_});
      at = end;
    }
    return out;
  }

private:
  WordClass class_;
};

} // namespace

TEST(ListDetailLost, OnlyContentClassesMustSurvive) {
  using C = orv::LexicalTagger::WordClass;
  // The texts are the same in this call and the next, and "order" is missing from both answers, so
  // the class given by the tagger alone flips the result: a verb may go, a noun may not.
  EXPECT_EQ(listDetailLost("order pizza", "- Pizza", FixedTagger(C::verb)), std::nullopt);
  EXPECT_EQ(listDetailLost("order pizza", "- Pizza", FixedTagger(C::noun)), "list-detail-lost");
  EXPECT_EQ(listDetailLost("order pizza", "- Orders of pizza", FixedTagger(C::adverb)),
            std::nullopt); // "orders" starts with "order"
}
