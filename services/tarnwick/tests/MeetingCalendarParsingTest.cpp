// Calendar events out of Claude Code event streams: small fixtures of a few lines each.
#include "services/tarnwick/MeetingCalendarFetcher.h"

#include "common/MeetingDateCoding.h"

#include <gtest/gtest.h>

using namespace orv;
using json = nlohmann::json;
using Fetcher = MeetingCalendarFetcher;

namespace {

const std::string tool = Fetcher::calendarTool;

WallTime parsedAt(const std::string& text) {
  return MeetingDateCoding::parse(text).value();
}

// Keeps the order of the events, so comparing the ids also checks the order in which they were
// found.
std::vector<std::string> ids(const std::vector<MeetingCalendarContext>& events) {
  std::vector<std::string> out;
  for (const auto& event : events)
    out.push_back(event.eventID);
  return out;
}

// The smallest event the parser takes, with a title added: an id and a start. It has no end, which
// the parser fills in by itself.
json event(const std::string& id, const std::string& start = "2025-01-15T09:00:00Z") {
  return {{"id", id}, {"summary", "Event " + id}, {"start", {{"dateTime", start}}}};
}

// The use that makes a later result count: a result belongs to it when its tool_use_id is this id.
// Another name stands for a tool whose results are not the calendar's.
std::string toolUse(const std::string& id, const std::string& name = tool) {
  return json{{"type", "assistant"},
              {"message", {{"content", {{{"type", "tool_use"}, {"id", id}, {"name", name}}}}}}}
      .dump();
}

// Takes the content as JSON, so a test can pass a plain string, an array of blocks or an object.
std::string toolResult(const std::string& useID, const json& content) {
  return json{
      {"type", "user"},
      {"message",
       {{"content", {{{"type", "tool_result"}, {"tool_use_id", useID}, {"content", content}}}}}}}
      .dump();
}

std::string finalResult(const std::string& text) {
  return json{{"type", "result"}, {"subtype", "success"}, {"result", text}}.dump();
}

using Ids = std::vector<std::string>;

// Empty when the parser refuses the object as an event.
std::optional<MeetingCalendarContext> one(const json& object) {
  return Fetcher::calendarContextFromEvent(object);
}

} // namespace

TEST(MeetingCalendarParsingTest, TextBlockWithFencedJsonInProse) {
  json items = {{"items", {event("a"), event("b")}}};
  // dump(2) spreads the JSON over several lines inside the fence. The stream still has one event
  // per line, because dump() in toolResult escapes these line breaks.
  std::string text = "Here are your events:\n```json\n" + items.dump(2) + "\n```\nDone.";
  std::string stream = toolUse("u1") + "\n" +
                       toolResult("u1", json::array({{{"type", "text"}, {"text", text}}})) + "\n";
  EXPECT_EQ(ids(Fetcher::parseStreamOutput(stream)), (Ids{"a", "b"}));
}

TEST(MeetingCalendarParsingTest, ArraysOfEventsAndOfContainers) {
  json noStart = {{"id", "c"}};
  // An element without a start is dropped alone; its neighbours are kept, in order.
  EXPECT_EQ(ids(Fetcher::eventsFromContent(json::array({event("a"), noStart, event("b")}))),
            (Ids{"a", "b"}));
  json wrapper = {{"items", {event("a")}}};
  // The wrapper is tried as an event itself, has neither id nor start, and is dropped, although
  // the same object alone gives its event just below.
  EXPECT_EQ(ids(Fetcher::eventsFromContent(json::array({wrapper}))), Ids{})
      << "array elements are events, not containers";
  EXPECT_EQ(ids(Fetcher::eventsFromContent(wrapper)), Ids{"a"});
  // Strings in an array are parsed as JSON texts of their own: "[]" adds nothing, and the dumped
  // wrapper gives its event.
  EXPECT_EQ(ids(Fetcher::eventsFromContent(json::array({"[]", wrapper.dump()}))), Ids{"a"})
      << "a mixed array is read element by element";
  // An empty list does not end the search: "events" holds nothing, so "data" is read.
  EXPECT_EQ(
      ids(Fetcher::eventsFromContent(json{{"events", json::array()}, {"data", {event("d")}}})),
      Ids{"d"});
  EXPECT_EQ(ids(Fetcher::eventsFromContent(event("self"))), Ids{"self"})
      << "an object without lists is one event";
}

TEST(MeetingCalendarParsingTest, ToolResultsAreFilteredByTheCalendarToolsUses) {
  std::string other = toolResult("other", json{{"items", {event("x")}}});
  std::string mine = toolResult("u1", json{{"items", {event("a")}}});
  // u1 is the one known calendar use, so the result for "other" is left out even though it holds a
  // good event.
  EXPECT_EQ(ids(Fetcher::parseStreamOutput(toolUse("u1") + "\n" + other + "\n" + mine)), Ids{"a"});
  // The stream has a tool use, but not the calendar's, so no ids are known to filter by. Even the
  // result that belongs to Bash is read, in stream order.
  EXPECT_EQ(ids(Fetcher::parseStreamOutput(toolUse("other", "Bash") + "\n" + other + "\n" + mine)),
            (Ids{"x", "a"}))
      << "without a calendar tool use every result is read";
}

TEST(MeetingCalendarParsingTest, FinalAnswerOnlyWithoutToolEvents) {
  std::string prose = "Your day: [" + event("r1").dump() + "] as requested.";
  // The first line is not JSON and is passed over. With no tool result in the stream, the array is
  // picked out of the prose in the final answer.
  EXPECT_EQ(ids(Fetcher::parseStreamOutput("noise\n" + finalResult(prose))), Ids{"r1"});
  // The lines end in CR LF here. The tool result gives an event, so r1 in the final answer is not
  // read.
  std::string withTool =
      toolResult("u", json{{"items", {event("t")}}}) + "\r\n" + finalResult(prose);
  EXPECT_EQ(ids(Fetcher::parseStreamOutput(withTool)), Ids{"t"});
  // What counts is whether the tool results gave events, not whether there were any: this one
  // holds just words, so the final answer is used after all.
  std::string emptyTool = toolResult("u", "no events") + "\n" + finalResult(prose);
  EXPECT_EQ(ids(Fetcher::parseStreamOutput(emptyTool)), Ids{"r1"});
}

TEST(MeetingCalendarParsingTest, DuplicatesKeepTheFirstSeen) {
  json first = event("a");
  json second = event("a", "2025-02-01T00:00:00Z");
  // U+2028, the Unicode line separator, stands between the two results instead of a newline and
  // has to split them as well; otherwise "b" would be lost.
  std::string stream = toolResult("u", json{{"items", {first, second}}}) + "\u2028" +
                       toolResult("u", json{{"items", {event("a"), event("b")}}});
  auto events = Fetcher::parseStreamOutput(stream);
  EXPECT_EQ(ids(events), (Ids{"a", "b"}));
  // The id decides alone: the second "a" starts in February and is still dropped, both within one
  // result and across the two.
  EXPECT_EQ(events[0].start, parsedAt("2025-01-15T09:00:00Z"));
}

TEST(MeetingCalendarParsingTest, NothingUsable) {
  EXPECT_TRUE(Fetcher::parseStreamOutput("").empty());
  // A JSON string and a number are valid JSON, but not objects, and are skipped like the plain and
  // the broken line.
  EXPECT_TRUE(Fetcher::parseStreamOutput("plain text\n\"a string\"\n42\n{broken").empty());
  // Neither the fence without an end nor the brackets around words yield JSON, and that gives an
  // empty list, not an error.
  EXPECT_TRUE(Fetcher::eventsFromText("``` no closing fence [not json]").empty());
}

TEST(MeetingCalendarParsingTest, EventFields) {
  auto allDay = one({{"id", "d"},
                     {"start", {{"date", "2025-01-15"}}},
                     {"end", {{"date", "2025-01-16"}, {"timeZone", "Europe/Berlin"}}}});
  ASSERT_TRUE(allDay);
  // A bare date is midnight UTC. The time zone beside the end changes nothing: Berlin's midnight
  // would be 23:00Z on the 15th, but the end is 00:00Z on the 16th.
  EXPECT_EQ(allDay->start, parsedAt("2025-01-15T00:00:00Z"));
  EXPECT_EQ(allDay->end, parsedAt("2025-01-16T00:00:00Z"));
  EXPECT_EQ(allDay->title, "Untitled Event");

  // The second set of names: eventId, title and startTime serve where id, summary and start are
  // missing. The +01:00 offset turns 09:00 into 08:00Z.
  auto noEnd = one({{"eventId", "n"}, {"title", ""}, {"startTime", "2025-01-15T09:00:00+01:00"}});
  ASSERT_TRUE(noEnd);
  // An event without an end is given one hour.
  EXPECT_EQ(noEnd->end - noEnd->start, std::chrono::hours(1));
  EXPECT_EQ(noEnd->start, parsedAt("2025-01-15T08:00:00Z"));
  EXPECT_EQ(noEnd->title, "") << "an empty title is kept";

  // An end before the start refuses the whole event, while the next case shows that an end equal
  // to the start is allowed.
  EXPECT_FALSE(
      one({{"id", "e"}, {"start", "2025-01-15T09:00:00Z"}, {"end", "2025-01-15T08:00:00Z"}}));
  EXPECT_TRUE(
      one({{"id", "e"}, {"start", "2025-01-15T09:00:00Z"}, {"end", "2025-01-15T09:00:00Z"}}));
  // An empty id is still a string and therefore chosen, so the event is refused without a look at
  // eventId. The number below is no string, and there eventId does serve.
  EXPECT_FALSE(one({{"id", ""}, {"eventId", "x"}, {"start", "2025-01-15T09:00:00Z"}}));
  EXPECT_TRUE(one({{"id", 7}, {"eventId", "x"}, {"start", "2025-01-15T09:00:00Z"}}))
      << "a non-string id is passed over";
  EXPECT_FALSE(one({{"id", "s"}, {"start", "soon"}, {"startTime", "2025-01-15T09:00:00Z"}}))
      << "a present, unreadable start does not fall back";
  // The same rule inside the start object: an unreadable dateTime is not replaced by the good date
  // beside it.
  EXPECT_FALSE(one({{"id", "s"}, {"start", {{"dateTime", "bad"}, {"date", "2025-01-15"}}}}));
}

TEST(MeetingCalendarParsingTest, NumericStarts) {
  // The size of the number tells the unit: the first is in milliseconds and the second in seconds,
  // and both mean 2025-01-15T09:00:00Z.
  auto ms = one({{"id", "m"}, {"start", 1736931600000.0}});
  auto s = one({{"id", "s"}, {"start", 1736931600}});
  ASSERT_TRUE(ms && s);
  EXPECT_EQ(ms->start, s->start);
  EXPECT_EQ(s->start, parsedAt("2025-01-15T09:00:00Z"));
  // A number this small is refused and not read as a moment in seconds.
  EXPECT_FALSE(one({{"id", "x"}, {"start", 1000000000}}));
  EXPECT_FALSE(one({{"id", "x"}, {"start", true}}));
  // The fraction of a second is kept: .5 comes out as 500 ms.
  auto fraction = one({{"id", "f"}, {"start", 1736931600.5}});
  EXPECT_EQ(fraction->start - s->start, std::chrono::milliseconds(500));
}

TEST(MeetingCalendarParsingTest, DateTexts) {
  struct Case {
    std::string text;
    // Empty when the text must be refused. Among the cases, white space at the ends is ignored, a
    // time without an offset is taken as UTC, and -05:00 moves 09:00 to 14:00Z.
    std::optional<std::string> moment;
  } cases[] = {
      {"2025-01-15T09:00:00Z", "2025-01-15T09:00:00Z"},
      {" 2025-01-15T09:00:00-05:00\n", "2025-01-15T14:00:00Z"},
      {"2025-01-15T09:00:00", "2025-01-15T09:00:00Z"},
      {"2025-01-15", "2025-01-15T00:00:00Z"},
      {"2025-01-15T09:00:00+0100", "2025-01-15T08:00:00Z"},
      {"2025-01-15 09:00", std::nullopt},
      {"15 January 2025", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto date = Fetcher::dateFromString(c.text);
    EXPECT_EQ(date, c.moment ? std::optional<WallTime>(parsedAt(*c.moment)) : std::nullopt) << c.text;
  }
  auto fractional = Fetcher::dateFromString("2025-01-15T09:00:00.250Z");
  ASSERT_TRUE(fractional);
  EXPECT_EQ(*fractional - parsedAt("2025-01-15T09:00:00Z"), std::chrono::milliseconds(250));
}

TEST(MeetingCalendarParsingTest, MeetingLinks) {
  // Adds the id and start without which the event would be refused, so a case lists just its link
  // fields. The parameter is a copy, so shared fixtures stay unchanged.
  auto link = [](json fields) {
    fields["id"] = "l";
    fields["start"] = "2025-01-15T09:00:00Z";
    return one(fields).value().meetingURL;
  };
  using Link = std::optional<std::string>;
  json entries = {{"entryPoints",
                   {{{"entryPointType", "phone"}, {"uri", "tel:+1"}},
                    {{"entryPointType", "video"}, {"uri", "https://meet.google.com/x"}}}}};
  // The first entry with a URI wins, here the phone number and not the video link after it.
  EXPECT_EQ(link({{"conferenceData", entries}}), Link("tel:+1"))
      << "entry kinds are not told apart";
  // Entry points without any URI end the search: the meetingURL beside them is not used.
  EXPECT_EQ(link({{"conferenceData", {{"entryPoints", {{{"label", "no uri"}}}}}},
                  {"meetingURL", "https://zoom.us/j/1"}}),
            std::nullopt);
  // An empty hangoutLink, in contrast, is passed over and meetingURL is taken.
  EXPECT_EQ(link({{"hangoutLink", ""}, {"meetingURL", "https://x.example/m"}}),
            Link("https://x.example/m"));
  // An empty meetingURL is still present, so url does not replace it. The next case shows that the
  // location is looked at even then.
  EXPECT_EQ(link({{"meetingURL", ""}, {"url", "https://u.example"}}), std::nullopt);
  EXPECT_EQ(link({{"meetingURL", ""},
                  {"url", "https://u.example"},
                  {"location", " Room 4 https://teams.microsoft.com/l/1 "}}),
            Link("Room 4 https://teams.microsoft.com/l/1"));
  // A location that holds a known meeting address is returned as a whole with its ends trimmed;
  // the address is not cut out of the words around it.
  EXPECT_EQ(link({{"location", "\tJoin at https://zoom.us/j/123 please\n"}}),
            Link("Join at https://zoom.us/j/123 please"));
  // The address is looked for in lower case as it stands, so capitals in the host name do not
  // match.
  EXPECT_EQ(link({{"location", "Room 4, https://ZOOM.US/j/1"}}), std::nullopt);
}

TEST(MeetingCalendarParsingTest, Attendees) {
  // Each attendee tries another source for the name: the email's part before the @, a trimmed
  // displayName, the email once more, and the fixed "Attendee".
  auto event = one({{"id", "a"},
                    {"start", "2025-01-15T09:00:00Z"},
                    {"attendees",
                     {{{"email", "ada@example.org"}, {"self", true}},
                      {{"displayName", " Grace "}, {"email", "g@example.org"}},
                      {{"displayName", "  "}, {"name", "Linus"}, {"email", "@@linus@example.org"}},
                      {{"name", ""}, {"self", "yes"}}}},
                    {"participants", {{{"name", "ignored"}}}}});
  ASSERT_TRUE(event);
  std::vector<MeetingAttendee> expected = {{"ada", "ada@example.org", true},
                                           {"Grace", "g@example.org", false},
                                           {"linus", "@@linus@example.org", false},
                                           {"Attendee", std::nullopt, false}};
  EXPECT_EQ(event->attendees, expected);
  // "attendees" is a string and not a list, so participants is read. In the event above a real
  // list was present, and participants was ignored.
  auto participants = one({{"id", "p"},
                           {"start", "2025-01-15T09:00:00Z"},
                           {"attendees", "none"},
                           {"participants", {{{"name", "Ken"}}}}});
  ASSERT_EQ(participants->attendees.size(), 1u);
  EXPECT_EQ(participants->attendees[0].name, "Ken");
}
