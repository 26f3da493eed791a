/*
 * Checks how greetings, sign-offs and stock phrases that the speaker did not say are taken off an
 * answer, and how a lost question opening is put back. Each table passes the answer together with
 * the dictated text, because the same line is kept or dropped depending on what was said.
 * stripEmailFrame covers both ends of the text and is broader than the two single-purpose
 * droppers; the last test covers the line checks that sort sign-offs, closings and names.
 */
#include "app/dictation/text/EmailFrame.h"

#include <gtest/gtest.h>

using namespace orv::OnDeviceStyler;
using OptString = std::optional<std::string>;
using WordSet = std::unordered_set<std::string>;

TEST(DropAddedGreeting, Table) {
  // What remains gets a capital first letter. A greeting to nobody or to a group ("team") goes,
  // but "Hey Sam," stays even though it was not dictated. The opening must be a whole word, so
  // "Highlights" is not read as "Hi", and an answer that is nothing but a greeting is returned as
  // it is.
  struct Case {
    std::string answer, given, want;
  } cases[] = {
      {"Hi there,\nthe meeting moved to Tuesday.", "the meeting moved to tuesday",
       "The meeting moved to Tuesday."},
      {"Hello! the report is done.", "the report is done", "The report is done."},
      {"Good morning team,\n\nsee you at 5.", "see you at five", "See you at 5."},
      {"Hi Sam, the report is done.", "hi sam the report is done", "Hi Sam, the report is done."},
      {"Hi,", "the report", "Hi,"}, // nothing would be left
      {"Highlights: the report is done.", "highlights the report is done",
       "Highlights: the report is done."},
      {"Hey Sam, the report is done.", "the report is done", "Hey Sam, the report is done."},
      {"The report is done.", "the report is done", "The report is done."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dropAddedGreeting(c.answer, c.given), c.want) << c.answer;
}

TEST(DropAddedSignOff, Table) {
  // The sign-off must have a line of its own: "attached. Thanks" on one line is left alone, and so
  // is a longer sentence that merely starts with "Thanks". One dictated "cheers" or "best" is
  // enough to keep the whole sign-off, including the name under it.
  struct Case {
    std::string answer, given, want;
  } cases[] = {
      {"The deck is attached.\n\nBest regards,\nSam", "the deck is attached",
       "The deck is attached."},
      {"The deck is attached.\nCheers", "the deck is attached", "The deck is attached."},
      {"The deck is attached.\nThanks!\n", "the deck is attached", "The deck is attached."},
      {"The deck is attached. Thanks", "the deck is attached", "The deck is attached. Thanks"},
      {"The deck is attached.\nCheers,\nAna", "the deck is attached cheers",
       "The deck is attached.\nCheers,\nAna"},
      {"The deck is attached.\nBest,\nAna", "all the best", "The deck is attached.\nBest,\nAna"},
      {"The deck is attached.\nThanks for the help with it.", "the deck is attached",
       "The deck is attached.\nThanks for the help with it."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dropAddedSignOff(c.answer, c.given), c.want) << c.answer;
}

TEST(StripEmailFrame, Table) {
  struct Case {
    std::string answer, given;
    // A name under a sign-off goes with it even when no user is known. A name alone on the last
    // line goes only if it is the user's, compared without regard to case; "Sam Lee" stays when
    // the user is "Ana" or unknown.
    OptString user;
    std::string want;
  } cases[] = {
      {"Hi Sam,\n\nThe meeting moved to Tuesday.\n\nBest regards,\nAna",
       "the meeting moved to tuesday", "Ana", "The meeting moved to Tuesday."},
      {"The meeting moved to Tuesday.\n\nBest regards,\nSam", "the meeting moved to tuesday",
       std::nullopt, "The meeting moved to Tuesday."},
      {"The meeting moved to Tuesday.\nHope this helps!", "the meeting moved to tuesday",
       std::nullopt, "The meeting moved to Tuesday."},
      {"The meeting moved to Tuesday.\nHope this helps!", "i hope the meeting moved", std::nullopt,
       "The meeting moved to Tuesday.\nHope this helps!"},
      {"I hope you are well. The meeting moved to Tuesday.", "the meeting moved to tuesday",
       std::nullopt, "The meeting moved to Tuesday."},
      {"I hope you are well. The meeting moved to Tuesday.", "i hope you are well the meeting",
       std::nullopt, "I hope you are well. The meeting moved to Tuesday."},
      {"I trust you are well. The meeting moved.", "we trust the meeting moved", std::nullopt,
       "I trust you are well. The meeting moved."},
      {"Dear Sam, the meeting moved to Tuesday.", "the meeting moved", std::nullopt,
       "The meeting moved to Tuesday."},
      {"Hi Sam,", "hello", std::nullopt, ""},
      {"The meeting moved to Tuesday. Looking forward to it.", "the meeting moved", std::nullopt,
       "The meeting moved to Tuesday."},
      {"The meeting moved to Tuesday. Cheers, Ana", "the meeting moved", "Ana",
       "The meeting moved to Tuesday."},
      {"The meeting moved.\nAna Bell", "the meeting moved", "ana bell", "The meeting moved."},
      {"The meeting moved.\nSam Lee", "the meeting moved", "Ana", "The meeting moved.\nSam Lee"},
      {"The plan:\nSam Lee", "the plan", std::nullopt, "The plan:\nSam Lee"},
      {"  \n\nThe meeting moved.\n\n  ", "the meeting moved", std::nullopt, "The meeting moved."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stripEmailFrame(c.answer, c.given, c.user), c.want) << c.answer;
}

TEST(RestoreQuestionLead, Table) {
  // The first two dictated words return when the third matches the answer's first word: "could you
  // send" and "Send" give "Could you send me the file." The old first letter is lowered and the
  // final full stop is kept. An answer that already ends in a question mark, or starts with a
  // space or another word, is left alone.
  struct Case {
    std::string answer, given, want;
  } cases[] = {
      {"Send me the file.", "could you send me the file", "Could you send me the file."},
      {"Send me the file.", "Can you send me the file", "Can you send me the file."},
      {"Send me the file?", "could you send me the file", "Send me the file?"},
      {"Please send me the file.", "could you send me the file", "Please send me the file."},
      {" Send me the file.", "could you send me the file", " Send me the file."},
      {"Send it.", "send it now", "Send it."},                        // not a question
      {"You send.", "can you", "You send."},                          // two spans only
      {"Check the draft.", "is the draft ready", "Check the draft."}, // third word differs
  };
  for (const auto& c : cases)
    EXPECT_EQ(restoreQuestionLead(c.answer, c.given), c.want) << c.answer;
}

TEST(EmailFrameLines, SupportingTests) {
  // The names in the set are lower-case while the lines carry capitals, so the comparison ignores
  // case. After a sign-off phrase only words from this set are accepted; with an empty set the
  // phrase has to stand alone.
  const WordSet ana = {"ana"};
  EXPECT_TRUE(isSignOffLine("Cheers, Ana", ana));
  EXPECT_TRUE(isSignOffLine("Cheers", {}));
  EXPECT_FALSE(isSignOffLine("Cheers, Sam", ana));
  EXPECT_TRUE(isSignOffLine("Kind regards, Ana", ana));
  EXPECT_FALSE(isSignOffLine("Thanks for the help", ana));
  EXPECT_FALSE(isSignOffLine("The best plan", ana));

  // The second argument holds words that can keep a closing in place. "forward" does so for
  // "Looking forward to it", but "know" is not enough to keep "Let me know if you have any
  // questions."
  EXPECT_TRUE(isAddedClosing("  Looking forward to it", {}));
  EXPECT_FALSE(isAddedClosing("Looking forward to it", {"forward"}));
  EXPECT_TRUE(isAddedClosing("Let me know if you have any questions.", {"know"}));
  EXPECT_FALSE(isAddedClosing("The plan is set", {}));

  // A name line has one to three capitalised words and no punctuation; extra spaces between them
  // do not matter.
  EXPECT_TRUE(looksLikeNameLine("Ana"));
  EXPECT_TRUE(looksLikeNameLine("Ana  B Lee"));
  EXPECT_FALSE(looksLikeNameLine("Ana B Lee Jr"));
  EXPECT_FALSE(looksLikeNameLine("Ana."));
  EXPECT_FALSE(looksLikeNameLine("ana"));
  EXPECT_FALSE(looksLikeNameLine(""));

  // Lines of white space count as blank, and the vector is changed in place. The empty line
  // between "a" and "b" stays because it separates paragraphs.
  std::vector<std::string> lines = {" ", "", "a", "", "b", "\t"};
  trimBlankEdgeLines(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b"}));
}
