/*
 * Checks the rules that work on single lines and on line breaks: spotting preambles and greetings,
 * splitting a text into thoughts and sentences, adding question marks, and choosing a greeting by
 * the clock. Most rules are run from tables of input and expected text, with a PersonStyleHabits
 * switching the optional ones on. The greeting depends on local time, so its test sets the process
 * time zone through a scoped helper and passes in a fixed moment instead of reading the current
 * one.
 */
#include "app/styles/text/PersonLines.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv::person_lines_test {
namespace {

using namespace OnDeviceStyler;

// A closing colon is not enough to make a preamble, since "Notes:" is content, and neither is
// "Here is" without one. "Sure, here's a message" counts without a colon, but "Sure, see you then"
// is a real reply.
TEST(PersonLines, PreambleAndGreetingLines) {
  struct Case {
    std::string line;
    bool preamble;
  } preambles[] = {
      {"Here's your message in Sam's style:", true},
      {"Rewritten version:", true},
      {"Here are the times:", true},
      {"Here is the plan for Friday", false},
      {"Sure, here's a message for Jo", true},
      {"Sure, see you then", false},
      {"Notes:", false},
  };
  for (const auto& c : preambles)
    EXPECT_EQ(isPreambleLine(c.line), c.preamble) << c.line;

  struct Greeting {
    // The addressee settles unclear lines: "Hi Sam" with no mark at its end is a greeting only
    // when Sam is known to be addressed, while "Hi Sam!" needs no such help.
    std::string line, addressee;
    bool expected;
  } greetings[] = {
      {"Hi Sam!", "", true},         {"Hey,", "", true},
      {"Good morning", "", true},    {"Hi Sam", "Sam", true},
      {"Hi Sam", "", false},         {"Hey how are you doing today", "", false},
      {"Hi there?", "", false},      {"Morning all,", "", true},
      {"Thanks Sam!", "Sam", false},
  };
  for (const auto& c : greetings)
    EXPECT_EQ(isGreetingLine(c.line, c.addressee), c.expected) << c.line;

  // The key keeps letters and digits in lower case and drops spaces, marks and emoji, so lines
  // that differ only in those compare equal.
  EXPECT_EQ(lineKey("Hi, Sam!"), "hisam");
  EXPECT_EQ(lineKey("Hope you're well 😊 2day"), "hopeyourewell2day");
}

// A comma becomes a full stop only where both sides can stand alone, so "Running late, can you"
// stays whole. In the third row "and" disappears at the split and "Also" takes the capital, while
// the later comma stays.
TEST(PersonLines, ThoughtsAndSentences) {
  struct Case {
    std::string text, expected;
  } thoughts[] = {
      {"I'm running late tonight, can you let Jo know",
       "I'm running late tonight. Can you let Jo know"},
      {"Running late, can you", "Running late, can you"},
      {"The van is booked for Friday, and also the trailer, we need a key",
       "The van is booked for Friday. Also the trailer, we need a key"},
      {"Short one, then a long clause here, I think so",
       "Short one, then a long clause here. I think so"},
  };
  for (const auto& c : thoughts)
    EXPECT_EQ(splitThoughts(c.text), c.expected) << c.text;

  PersonStyleHabits habits;
  EXPECT_EQ(sentencePerLine("Thanks so much. See you tomorrow at ten.", habits),
            "Thanks so much. See you tomorrow at ten."); // off without the habit
  // Stays on for all the rows below; only blankLineBetween changes from row to row.
  habits.linePerThought = true;
  struct Sentences {
    std::string text;
    bool blank;
    // Very short sentences stay together on one line, and "..." does not end a sentence. An emoji
    // does end one, but the next word keeps its lower case. Line breaks already in the text stay
    // single even when new ones get a blank line.
    std::string expected;
  } sentences[] = {
      {"Thanks so much. See you tomorrow at ten.", false,
       "Thanks so much.\nSee you tomorrow at ten."},
      {"Thanks so much. See you tomorrow at ten.", true,
       "Thanks so much.\n\nSee you tomorrow at ten."},
      {"Ok. Thanks. See you.", false, "Ok. Thanks. See you."},
      {"Wait... what happened", false, "Wait... what happened"},
      {"Great news today 🎉 see you soon", false, "Great news today 🎉\nsee you soon"},
      {"Thanks so much. See you tomorrow.\nDone and dusted! Home now.", true,
       "Thanks so much.\n\nSee you tomorrow.\nDone and dusted!\n\nHome now."},
      {"  ", false, "  "},
  };
  for (const auto& c : sentences) {
    habits.blankLineBetween = c.blank;
    EXPECT_EQ(sentencePerLine(c.text, habits), c.expected) << c.text;
  }
}

// The mark goes before a trailing emoji and replaces a single full stop, but "!" and ".." are left
// as written. "Can we leave it" counts as a question and "Can Jo come" does not, so the word after
// the opening verb matters.
TEST(PersonLines, QuestionMarks) {
  struct Case {
    std::string line, expected;
  } cases[] = {
      {"Can you send it over", "Can you send it over?"},
      {"And can you send it.", "And can you send it?"},
      {"Can you", "Can you"},
      {"How are things", "How are things?"},
      {"What a day", "What a day"},
      {"Any news on the van 😀", "Any news on the van? 😀"},
      {"Do you know..", "Do you know.."},
      {"Do you know!", "Do you know!"},
      {"  shall i bring 2", "shall i bring 2?"},
      {"What time works? Or not.", "What time works? Or not."},
      {"Can we leave it", "Can we leave it?"},
      {"Can Jo come", "Can Jo come"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(questionMarkLine(c.line), c.expected) << c.line;
  EXPECT_EQ(fixQuestionMarks("Done\nCan you call"), "Done\nCan you call?");
}

// Sets TZ for one scope and puts the earlier state back at its end. The variable belongs to the
// whole process, so a leftover value would reach later tests.
class TimeZoneRow {
public:
  explicit TimeZoneRow(const char* zone) {
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change.
    if (const char* old = std::getenv("TZ"))
      previous_ = old;
    ::setenv("TZ", zone, 1);
  }
  ~TimeZoneRow() {
    // A TZ that was not set at the start is removed again, which is not the same as setting it to
    // an empty string.
    if (previous_)
      ::setenv("TZ", previous_->c_str(), 1);
    else
      ::unsetenv("TZ");
  }

private:
  std::optional<std::string> previous_;
};

// 2024-01-31 at the given UTC hour and minute.
WallTime utc(int hour, int minute) {
  // The day falls in New York's winter, and the zone rows rely on that: 16:00 UTC is 11:00 there,
  // but with summer time it would be 12:00 and the greeting would be "Good afternoon!".
  return WallTime(std::chrono::seconds(1706659200 + hour * 3600 + minute * 60));
}

TEST(PersonLines, TimeOfDayGreeting) {
  PersonStyleHabits plain;
  struct Case {
    const char* zone;
    int hour, minute;
    std::string expected;
  } cases[] = {
      {"UTC", 11, 59, "Good morning!"},
      {"UTC", 12, 0, "Good afternoon!"},
      {"UTC", 16, 59, "Good afternoon!"},
      {"UTC", 17, 0, "Good evening!"},
      {"Pacific/Auckland", 22, 0, "Good morning!"}, // 11:00 the next day there
      {"America/New_York", 16, 0, "Good morning!"}, // 11:00 there
  };
  for (const auto& c : cases) {
    // Lives for one pass of the loop, so each row's zone is undone before the next is set.
    TimeZoneRow zone(c.zone);
    EXPECT_EQ(timeOfDayGreeting(plain, std::nullopt, utc(c.hour, c.minute)), c.expected)
        << c.zone << " " << c.hour << ":" << c.minute;
  }

  // Held until the test ends, so the hours below do not depend on the machine's own zone.
  TimeZoneRow zone("UTC");
  PersonStyleHabits afternoon;
  afternoon.greetsWithTimeOfDay = true;
  afternoon.greetingPunctuation = ".";
  // The person's "." gives way to "!" here, and "Good" is left out until greetsWithGood is set.
  EXPECT_EQ(timeOfDayGreeting(afternoon, "Sam", utc(15, 0)), "Afternoon Sam!");
  afternoon.greetsWithGood = true;
  EXPECT_EQ(timeOfDayGreeting(afternoon, "Sam", utc(15, 0)), "Good afternoon Sam!");
  afternoon.capitalisesTimeOfDay = true;
  // An empty addressee acts like none. The word follows the clock, so these habits give "Morning"
  // at 9:00.
  EXPECT_EQ(timeOfDayGreeting(afternoon, "", utc(9, 0)), "Good Morning!");

  PersonStyleHabits hey;
  hey.greetingWord = "hey";
  hey.greetingPunctuation = ",";
  // A greeting word of the person's own wins over the time of day, and its comma is kept.
  EXPECT_EQ(timeOfDayGreeting(hey, "Sam", utc(9, 0)), "Hey Sam,");
  EXPECT_EQ(timeOfDayGreeting(hey, std::nullopt, utc(9, 0)), "Hey,");
}

} // namespace
} // namespace orv::person_lines_test
