// Turning a Claude Code event stream into calendar events. Pure: no state, no input or output.
#include "base/StrictJson.h"
#include "services/tarnwick/MeetingCalendarFetcher.h"

#include "base/TextLines.h"
#include "base/TextTrimming.h"
#include "common/MeetingDateCoding.h"

#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>

namespace orv {

namespace {

using json = nlohmann::json;
using Events = std::vector<MeetingCalendarContext>;

// A JSON object or array; nothing for other values and for text that does not parse.
std::optional<json> jsonText(std::string_view text) {
  json value = parseJsonOrDiscarded(text);
  if (value.is_discarded() || !(value.is_object() || value.is_array()))
    return std::nullopt;
  return value;
}

// Null for a missing key and for a value that is not an object, so callers can look up without
// checking the type first. The pointer leads into `object` and lasts only as long as it is
// unchanged.
const json* member(const json& object, const char* key) {
  if (!object.is_object())
    return nullptr;
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// A value of another type counts as missing.
const std::string* stringMember(const json& object, const char* key) {
  const json* value = member(object, key);
  return value && value->is_string() ? value->get_ptr<const std::string*>() : nullptr;
}

// True for an empty array as well, which lets an empty list settle a choice between fields in the
// callers.
bool isArrayOfObjects(const json* value) {
  if (!value || !value->is_array())
    return false;
  for (const auto& element : *value)
    if (!element.is_object())
      return false;
  return true;
}

void append(Events& to, Events from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

Events eventsOfJsonText(std::string_view text) {
  auto value = jsonText(text);
  return value ? MeetingCalendarFetcher::eventsFromContent(*value) : Events();
}

std::optional<WallTime> fromSeconds(double secondsSince1970) {
  // What the clock cannot hold is no time at all.
  if (!std::isfinite(secondsSince1970) || std::fabs(secondsSince1970) > 9.0e9)
    return std::nullopt;
  // A signed 64-bit count of nanoseconds ends near 9.22e9 seconds; the bound above keeps the cast
  // below that.
  return WallTime(std::chrono::duration_cast<WallTime::duration>(
      std::chrono::duration<double>(secondsSince1970)));
}

// RFC 3339 date-time: "YYYY-MM-DDTHH:MM:SS", an optional fraction, then "Z" or "+HH:MM".
std::optional<WallTime> internetDateTime(std::string_view text) {
  // The date and time to the second fill indexes 0 to 18, so a fraction can only begin with a
  // point at 19.
  if (text.size() < 20 || text[19] != '.')
    return MeetingDateCoding::parse(text);
  size_t end = 20;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9')
    ++end;
  if (end == 20)
    return std::nullopt;
  // The fraction is cut out before parsing and added back below: "10:00:00.25Z" is parsed as
  // "10:00:00Z".
  auto whole =
      MeetingDateCoding::parse(std::string(text.substr(0, 19)) + std::string(text.substr(end)));
  if (!whole)
    return std::nullopt;
  // Nanoseconds from the first nine digits of the fraction.
  std::int64_t nanoseconds = 0;
  // Short fractions are padded with zeros and digits past the ninth are dropped: "25" becomes
  // 250000000. The test against `end` also keeps the index inside the text.
  for (size_t i = 20; i < 29; ++i)
    nanoseconds = nanoseconds * 10 + (i < end ? text[i] - '0' : 0);
  return *whole +
         std::chrono::duration_cast<WallTime::duration>(std::chrono::nanoseconds(nanoseconds));
}

// One Unicode date-format pattern, read with a fresh POSIX-locale parser in UTC; the whole text
// must be used.
std::optional<WallTime> patternDate(std::string_view text, const char16_t* pattern) {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(icu::UnicodeString(pattern), icu::Locale("en_US_POSIX"), status);
  if (U_FAILURE(status))
    return std::nullopt;
  // The format takes ownership of the zone. A pattern without an offset is therefore read as UTC.
  format.adoptTimeZone(icu::TimeZone::createTimeZone(u"GMT"));
  // Strict reading refuses a day such as 30 February instead of rolling it into March.
  format.setLenient(false);
  icu::UnicodeString input = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::ParsePosition position(0);
  UDate date = format.parse(input, position);
  // parse is content with a matching prefix, so the index check is what refuses trailing text.
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
    return std::nullopt;
  // UDate counts milliseconds since 1970.
  return fromSeconds(date / 1000.0);
}

MeetingAttendee attendeeFrom(const json& object) {
  MeetingAttendee attendee;
  if (const auto* email = stringMember(object, "email"))
    attendee.email = *email;
  const std::string* name = stringMember(object, "displayName");
  // Decided by presence, not content: a blank displayName still hides "name" and leads to the
  // fallbacks below.
  if (!name)
    name = stringMember(object, "name");
  std::string trimmed = name ? TextTrimming::trimmed(*name) : std::string();
  if (!trimmed.empty()) {
    attendee.name = trimmed;
  } else {
    attendee.name = "Attendee";
    if (attendee.email) {
      // The first non-empty piece between at signs.
      size_t from = 0;
      // "a@b" gives "a". For "@b" the first piece is empty, the search resumes at 1 and gives "b".
      // For "@" the start equals the size, which substr allows; the piece is empty and "Attendee"
      // stays.
      while (from <= attendee.email->size()) {
        size_t at = attendee.email->find('@', from);
        std::string piece = attendee.email->substr(from, at == std::string::npos ? at : at - from);
        if (!piece.empty()) {
          attendee.name = piece;
          break;
        }
        if (at == std::string::npos)
          break;
        from = at + 1;
      }
    }
  }
  const json* self = member(object, "self");
  // Only the JSON value true counts, not a string or a number.
  attendee.isCurrentUser = self && self->is_boolean() && self->get<bool>();
  return attendee;
}

std::optional<std::string> meetingLink(const json& event) {
  if (const auto* hangout = stringMember(event, "hangoutLink"); hangout && !hangout->empty())
    return *hangout;
  if (const json* conference = member(event, "conferenceData");
      conference && conference->is_object()) {
    const json* entryPoints = member(*conference, "entryPoints");
    // A well-formed entry point list is final: when none of its entries has a link, the result is
    // none and the fields below are not consulted.
    if (isArrayOfObjects(entryPoints)) {
      for (const auto& entry : *entryPoints)
        if (const auto* uri = stringMember(entry, "uri"); uri && !uri->empty())
          return *uri;
      return std::nullopt;
    }
  }
  const std::string* link = stringMember(event, "meetingURL");
  if (!link)
    link = stringMember(event, "url");
  if (link && !link->empty())
    return *link;
  // The whole trimmed location is returned, including any words around the host name.
  if (const auto* location = stringMember(event, "location"))
    for (const char* host : MeetingCalendarFetcher::meetingHosts)
      if (location->find(host) != std::string::npos)
        return TextTrimming::trimmed(*location);
  return std::nullopt;
}

// The value of the first key present (of any type), or none.
const json* firstPresent(const json& object, std::initializer_list<const char*> keys) {
  // A key holding null counts as present, so the keys after it are not tried.
  for (const char* key : keys)
    if (const json* value = member(object, key))
      return value;
  return nullptr;
}

} // namespace

std::vector<MeetingCalendarContext>
MeetingCalendarFetcher::parseStreamOutput(std::string_view output) {
  // The result pointers gathered below lead into these values, so the vector must not change after
  // it is filled.
  std::vector<json> lines;
  for (auto piece : TextLines::split(output)) {
    std::string line = TextTrimming::trimmed(piece);
    if (auto value = line.empty() ? std::nullopt : jsonText(line))
      lines.push_back(std::move(*value));
  }
  // Collected from all lines before any result is read, because a result carries only the id of
  // its call, not the tool's name.
  std::set<std::string> ids;
  for (const auto& line : lines)
    collectToolUseIDs(line, calendarTool, ids);

  Events events;
  for (const auto& line : lines) {
    for (const json* result : collectToolResults(line)) {
      const std::string* useID = stringMember(*result, "tool_use_id");
      // Once a calendar call was seen, only results naming its id count. Without any such call,
      // every tool result is tried.
      if (!ids.empty() && !(useID && ids.contains(*useID)))
        continue;
      if (const json* content = member(*result, "content"))
        append(events, eventsFromContent(*content));
    }
  }
  // The final answer's text is a fallback, read only when the tool results gave no event.
  if (events.empty())
    for (const auto& line : lines)
      if (const auto* answer = stringMember(line, "result"))
        append(events, eventsFromText(*answer));

  Events unique;
  std::set<std::string> kept;
  // The first event with an id wins and the order is kept. The set copies the id before the event
  // is moved from.
  for (auto& event : events)
    if (kept.insert(event.eventID).second)
      unique.push_back(std::move(event));
  return unique;
}

void MeetingCalendarFetcher::collectToolUseIDs(const json& value, const std::string& toolName,
                                               std::set<std::string>& ids) {
  if (value.is_object()) {
    const auto* type = stringMember(value, "type");
    const auto* name = stringMember(value, "name");
    const auto* id = stringMember(value, "id");
    if (type && *type == "tool_use" && name && *name == toolName && id)
      ids.insert(*id);
  }
  // Iterating an object visits its values, so a call is found at any depth of the line.
  if (value.is_object() || value.is_array())
    for (const auto& element : value)
      collectToolUseIDs(element, toolName, ids);
}

std::vector<const json*> MeetingCalendarFetcher::collectToolResults(const json& value) {
  std::vector<const json*> out;
  if (value.is_object()) {
    // The search goes on inside a match, so a nested result is listed too, after its parent;
    // events read twice that way are dropped by id in parseStreamOutput.
    if (const auto* type = stringMember(value, "type"); type && *type == "tool_result")
      out.push_back(&value);
  }
  if (value.is_object() || value.is_array())
    for (const auto& element : value) {
      auto inner = collectToolResults(element);
      out.insert(out.end(), inner.begin(), inner.end());
    }
  return out;
}

std::vector<MeetingCalendarContext> MeetingCalendarFetcher::eventsFromContent(const json& value) {
  if (value.is_string())
    return eventsFromText(value.get_ref<const std::string&>());
  if (value.is_object())
    return eventsFromContainer(value);
  if (!value.is_array())
    return {};
  Events events;
  // Such an array is either a list of content blocks or a list of events. One text block decides
  // for the first, even if its text holds no event, and the objects are then not read as events.
  if (!value.empty() && isArrayOfObjects(&value)) {
    bool sawTextBlock = false;
    for (const auto& element : value) {
      const auto* type = stringMember(element, "type");
      const auto* text = stringMember(element, "text");
      if (type && *type == "text" && text) {
        sawTextBlock = true;
        append(events, eventsFromText(*text));
      }
    }
    if (!sawTextBlock)
      for (const auto& element : value)
        if (auto event = calendarContextFromEvent(element))
          events.push_back(std::move(*event));
    return events;
  }
  // Reached by empty arrays and by arrays with some element that is not an object; strings,
  // objects and arrays inside are followed, other values give nothing.
  for (const auto& element : value)
    append(events, eventsFromContent(element));
  return events;
}

// Tries the whole text, then the first fenced block, then the widest bracketed span, and stops at
// the first that yields an event. It and eventsFromContent call each other; this ends because each
// round works on a string inside the previous JSON text.
std::vector<MeetingCalendarContext> MeetingCalendarFetcher::eventsFromText(std::string_view input) {
  const std::string text = TextTrimming::trimmed(input);
  if (text.empty())
    return {};
  if (auto events = eventsOfJsonText(text); !events.empty())
    return events;
  if (size_t open = text.find("```"); open != std::string::npos) {
    std::string_view rest = std::string_view(text).substr(open + 3);
    if (rest.starts_with("json"))
      rest.remove_prefix(4);
    if (size_t close = rest.find("```"); close != std::string_view::npos)
      if (auto events = eventsOfJsonText(TextTrimming::trimmed(rest.substr(0, close)));
          !events.empty())
        return events;
  }
  // In "OK [{}] end" the brackets stand at 3 and 6, so 4 characters are cut out. Square brackets
  // go first; if they enclose only an event's attendees, those have no start time, nothing
  // results, and the braces are tried.
  for (auto [open, close] : {std::pair{'[', ']'}, std::pair{'{', '}'}}) {
    size_t first = text.find(open);
    size_t last = text.rfind(close);
    if (first != std::string::npos && last != std::string::npos && first < last)
      if (auto events = eventsOfJsonText(std::string_view(text).substr(first, last - first + 1));
          !events.empty())
        return events;
  }
  return {};
}

std::vector<MeetingCalendarContext>
MeetingCalendarFetcher::eventsFromContainer(const json& object) {
  for (const char* key : {"items", "events", "data", "calendarEvents"}) {
    const json* list = member(object, key);
    if (!isArrayOfObjects(list))
      continue;
    Events events;
    for (const auto& element : *list)
      if (auto event = calendarContextFromEvent(element))
        events.push_back(std::move(*event));
    // A list without a single readable event does not end the search; the next key is tried, and
    // at last the object itself as one event.
    if (!events.empty())
      return events;
  }
  if (auto event = calendarContextFromEvent(object))
    return {std::move(*event)};
  return {};
}

std::optional<MeetingCalendarContext>
MeetingCalendarFetcher::calendarContextFromEvent(const json& event) {
  if (!event.is_object())
    return std::nullopt;
  const std::string* id = nullptr;
  for (const char* key : {"id", "eventID", "eventId"})
    if ((id = stringMember(event, key)))
      break;
  // The id is required, since duplicates are recognised by it. The first key holding a string
  // decides, even when that string is empty.
  if (!id || id->empty())
    return std::nullopt;
  auto start =
      dateFromValue(firstPresent(event, {"start", "startDateTime", "startTime", "startDate"}));
  if (!start)
    return std::nullopt;
  auto end = dateFromValue(firstPresent(event, {"end", "endDateTime", "endTime", "endDate"}));
  // A missing or unreadable end means one hour: a start at 10:00 ends at 11:00. An end equal to
  // the start is accepted below, an earlier one drops the event.
  if (!end)
    end = *start + std::chrono::seconds(3600);
  if (*end < *start)
    return std::nullopt;

  MeetingCalendarContext context{*id, "Untitled Event", *start, *end, meetingLink(event), {}};
  for (const char* key : {"summary", "title", "name"})
    if (const auto* title = stringMember(event, key)) {
      context.title = *title;
      break;
    }
  const json* people = member(event, "attendees");
  // Consulted only when "attendees" is not a list of objects; an empty "attendees" list stands.
  if (!isArrayOfObjects(people))
    people = member(event, "participants");
  if (isArrayOfObjects(people))
    for (const auto& person : *people)
      context.attendees.push_back(attendeeFrom(person));
  return context;
}

std::optional<WallTime> MeetingCalendarFetcher::dateFromValue(const json* value) {
  if (!value)
    return std::nullopt;
  if (value->is_string())
    return dateFromString(value->get_ref<const std::string&>());
  if (value->is_object()) {
    // "dateTime" goes before "date" and decides alone: if its text cannot be read, "date" is not
    // tried.
    if (const auto* dateTime = stringMember(*value, "dateTime"))
      return dateFromString(*dateTime);
    if (const auto* date = stringMember(*value, "date"))
      return dateFromString(*date);
    return std::nullopt;
  }
  if (value->is_number()) {
    double x = value->get<double>();
    // The size tells the unit: 1700000000000 is taken as milliseconds and divided to 1700000000 s,
    // while 1700000000 is taken as seconds. Numbers up to 1000000000 give no time, and fromSeconds
    // refuses seconds above 9.0e9.
    if (x > 1'000'000'000'000.0)
      return fromSeconds(x / 1000.0);
    if (x > 1'000'000'000.0)
      return fromSeconds(x);
  }
  return std::nullopt;
}

std::optional<WallTime> MeetingCalendarFetcher::dateFromString(std::string_view input) {
  const std::string text = TextTrimming::trimmed(input);
  if (text.empty())
    return std::nullopt;
  if (auto date = internetDateTime(text))
    return date;
  // Tried in order after the stricter reading fails. The last two carry no offset, so a bare day
  // becomes midnight UTC; it cannot swallow a longer text, because patternDate wants all of it
  // used.
  for (const char16_t* pattern : {u"yyyy-MM-dd'T'HH:mm:ssXXXXX", u"yyyy-MM-dd'T'HH:mm:ss.SSSXXXXX",
                                  u"yyyy-MM-dd'T'HH:mm:ss", u"yyyy-MM-dd"})
    if (auto date = patternDate(text, pattern))
      return date;
  return std::nullopt;
}

} // namespace orv
