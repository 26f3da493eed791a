// The reader of Claude Code's output: events split over chunks, results, progress lines.
#include "services/tarnwick/MeetingJobRunnerStream.h"

#include "common/MeetingLiveError.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace orv;
using json = nlohmann::json;
using Lines = std::vector<std::string>;

namespace {

// The dump escapes line feeds inside the text, so the event stays on one line and a raw line feed
// is only there when a test appends it. The tool_use block has a text of its own, so "not this"
// would show up in the results if the reader took text without looking at the block's type.
std::string assistant(const std::string& text) {
  return json{
      {"type", "assistant"},
      {"message",
       {{"content",
         {{{"type", "text"}, {"text", text}}, {{"type", "tool_use"}, {"text", "not this"}}}}}}}
      .dump();
}

} // namespace

TEST(MeetingJobRunnerStreamTest, ALineIsReadOnceItsLineFeedArrives) {
  MeetingJobRunnerStream stream(true);
  std::string line = assistant("first\n\nsecond") + "\n";
  // Ten bytes without a line feed only go into the buffer. The rest completes the event, and the
  // blank line between "first" and "second" is dropped.
  EXPECT_EQ(stream.feed(line.substr(0, 10)), Lines{});
  EXPECT_EQ(stream.feed(line.substr(10)), (Lines{"first", "second"}));
  EXPECT_TRUE(stream.buffer.empty());
  // A last line without a line feed waits for finish.
  EXPECT_EQ(stream.feed(assistant("tail")), Lines{});
  EXPECT_EQ(stream.finish(), Lines{"tail"});
  EXPECT_TRUE(stream.buffer.empty());
  // The first finish emptied the buffer, so a second one must not give "tail" again.
  EXPECT_EQ(stream.finish(), Lines{});
}

TEST(MeetingJobRunnerStreamTest, ResultEventsSetTheOutcome) {
  struct Case {
    json event;
    std::optional<std::string> result;
    bool isError;
  };
  // A subtype other than success is an error even when is_error is false, and is_error true is an
  // error even beside success. A missing subtype is no error. A numeric result leaves no text, the
  // string "true" does not count as a boolean, and 2500 characters are cut to 2000.
  const Case cases[] = {
      {{{"type", "result"}, {"subtype", "success"}, {"result", "Done"}}, "Done", false},
      {{{"type", "result"}, {"is_error", false}, {"subtype", "error_max_turns"}}, {}, true},
      {{{"type", "result"}, {"is_error", true}, {"subtype", "success"}, {"result", 3}}, {}, true},
      {{{"type", "result"}, {"result", "No subtype"}}, "No subtype", false},
      {{{"type", "result"}, {"is_error", "true"}, {"result", std::string(2500, 'r')}},
       std::string(2000, 'r'),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event.dump());
    MeetingJobRunnerStream stream(true);
    EXPECT_EQ(stream.feed(c.event.dump() + "\n"), Lines{});
    EXPECT_TRUE(stream.hasResult);
    EXPECT_EQ(stream.result, c.result);
    EXPECT_EQ(stream.isError, c.isError);
  }
}

TEST(MeetingJobRunnerStreamTest, ALaterResultReplacesAnEarlierOne) {
  MeetingJobRunnerStream stream(true);
  // Both events arrive in one chunk. The second has no is_error, so the flag has to be set anew
  // from each event and not just raised.
  stream.feed(json{{"type", "result"}, {"is_error", true}, {"result", "Bad"}}.dump() + "\n" +
              json{{"type", "result"}, {"subtype", "success"}, {"result", "Good"}}.dump() + "\n");
  EXPECT_FALSE(stream.isError);
  EXPECT_EQ(stream.result, "Good");
}

TEST(MeetingJobRunnerStreamTest, OtherLinesGiveNothing) {
  MeetingJobRunnerStream stream(true);
  // Broken JSON, an array, another event type, an empty line and an assistant event without a
  // message are each skipped without an exception.
  EXPECT_EQ(stream.feed("not json\n[1,2]\n{\"type\":\"user\"}\n\n{\"type\":\"assistant\"}\n"),
            Lines{});
  EXPECT_FALSE(stream.hasResult);
  EXPECT_EQ(stream.result, std::nullopt);
}

TEST(MeetingJobRunnerStreamTest, SixtyLinesKeepTheLastFiftyCut) {
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += "line " + std::to_string(i) + (i == 59 ? std::string(300, 'x') : "") + "\r\n";
  MeetingJobRunnerStream stream(true);
  auto lines = stream.feed(assistant(text) + "\n");
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines.front(), "line 10");
  EXPECT_EQ(lines.back(), "line 59" + std::string(193, 'x'));
}

TEST(MeetingJobRunnerStreamTest, TextModeKeepsTheFirstTwoThousandCharacters) {
  MeetingJobRunnerStream stream(false);
  // An empty chunk is not yet a result.
  EXPECT_EQ(stream.feed(""), Lines{});
  EXPECT_FALSE(stream.hasResult);
  EXPECT_EQ(stream.feed(std::string(1500, 'a')), Lines{});
  // The limit counts characters, not bytes: 1500 a, one two-byte character and 499 b make 2000
  // characters in 2001 bytes.
  EXPECT_EQ(stream.feed("\xC3\xA9" + std::string(1500, 'b')), Lines{});
  EXPECT_TRUE(stream.hasResult);
  EXPECT_EQ(stream.result, std::string(1500, 'a') + "\xC3\xA9" + std::string(499, 'b'));
  EXPECT_EQ(stream.finish(), Lines{});
}

TEST(MeetingJobRunnerStreamTest, AnUnfinishedLineOverTheLimitFails) {
  MeetingJobRunnerStream stream(true);
  // Exactly lineLimit bytes without a line feed are still accepted. They stay buffered, so the
  // single space that follows goes over the limit.
  EXPECT_NO_THROW(stream.feed(std::string(MeetingJobRunnerStream::lineLimit, ' ')));
  try {
    stream.feed(" ");
    FAIL() << "no error";
  } catch (const MeetingLiveError& e) {
    EXPECT_EQ(e.description(), MeetingJobRunnerStream::oversizedText);
  }
}
