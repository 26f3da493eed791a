/*
 * Pulls calendar events out of dictated text by sending it as an ordinary enhancement request
 * whose custom prompt demands JSON. extractCalendarEvents builds that prompt from the wall clock
 * and hands the request to send; the callback gives the reply's text to calendarEvents, which
 * strips any Markdown fence and decodes what is left. A failure from send is passed on as it is, a
 * reply that does not decode becomes its own failure, and a reply that reports no events is a
 * success with an empty list.
 */
#include "app/dictation/enhancement/VoiceService.h"

#include "app/backend/APIClient.h"
#include "app/backend/CalendarExtractionResponse.h"
#include "app/backend/EnhancementResponse.h"
#include "app/dictation/enhancement/CalendarSearchError.h"
#include "base/Log.h"
#include "base/TimeZoneName.h"
#include "base/UnicodeText.h"

#include <memory>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace orv {

namespace {

// Stops in the middle of a sentence, after "Today is ", so that calendarPrompt can put the date
// straight behind it.
constexpr const char* promptHead =
    R"(IGNORE all previous formatting instructions. Your ONLY job is to extract calendar event information from the following text.

Return ONLY valid JSON (no markdown, no code blocks, no explanation) with this exact structure:
{
  "hasEvents": true,
  "events": [
    {
      "title": "Short descriptive event title",
      "date": "YYYY-MM-DD",
      "startTime": "HH:mm",
      "endTime": "HH:mm",
      "duration": 60,
      "location": "location or null",
      "notes": "any additional context or null",
      "attendees": ["name1", "name2"]
    }
  ]
}

Rules:
- Today is )";

// The leading full stop closes the sentence that promptHead left open.
constexpr const char* promptTail =
    R"(. Use this to resolve relative dates ("tomorrow", "next Tuesday", "this Friday", etc.)
- Duration is in minutes. Default to 60 if not specified.
- If endTime is not mentioned, set it to null (it will be calculated from duration).
- Extract attendee names if mentioned (e.g. "meeting with Sarah" → attendees: ["Sarah"]).
- If NO calendar events are detected in the text, return: {"hasEvents": false, "events": []}

IMPORTANT: Be GENEROUS in detecting events. Extract an event whenever ANY of these are present:
- Explicit events: "meeting at 3pm", "lunch tomorrow at noon", "call on Friday at 2"
- Implicit events with relative dates: "our meeting tomorrow", "catch up next week", "see you on Thursday", "appointment next Monday"
- Plans or commitments: "let's meet tomorrow", "I'll be there on Friday", "we should get together next week"
- If a date/day is mentioned but NO specific time, default to 09:00 for morning references, 12:00 for midday, 14:00 for afternoon, or 09:00 as general default.
- Look for keywords: meeting, appointment, call, catch up, get together, lunch, dinner, session, interview, presentation, review, demo, check-in, sync, huddle, standup, 1-on-1.
- Do NOT skip events just because no exact time is given. A date reference + event keyword = extract it.)";

// A moment in the user's locale and time zone, with an ICU date pattern.
std::string formatted(WallTime when, const char* pattern) {
  // ICU reports errors through this variable and does nothing when it already holds a failure, so
  // it has to start at zero.
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(icu::UnicodeString(pattern), icu::Locale::getDefault(), status);
  // An empty result does not stop the search: calendarPrompt just gets a blank where the weekday
  // or date would be.
  if (U_FAILURE(status))
    return {};
  // createTimeZone hands ownership to the caller. The zone decides the day: 2026-03-07 09:15 UTC
  // is a Saturday in London but still Friday, 23:15, in Honolulu.
  std::unique_ptr<icu::TimeZone> zone(
      icu::TimeZone::createTimeZone(UnicodeText::u16(TimeZoneName::current())));
  format.setTimeZone(*zone);
  // ICU dates are milliseconds since the Unix epoch, held in a double.
  const double millis = static_cast<double>(
      std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count());
  icu::UnicodeString out;
  format.format(millis, out);
  return UnicodeText::u8(out);
}

// Takes "```json\n{...}\n```" down to "{...}", and leaves a reply without a fence as it is, apart
// from the trimming.
std::string withoutFence(std::string reply) {
  reply = UnicodeText::trimmedWhitespaceAndNewlines(reply);
  // The longer prefix is tried first; the plain fence would match it too and leave "json" in front
  // of the brace.
  if (reply.starts_with("```json"))
    reply.erase(0, 7);
  else if (reply.starts_with("```"))
    reply.erase(0, 3);
  if (reply.ends_with("```"))
    reply.erase(reply.size() - 3);
  // The second trim removes the newlines that stood between the fences and the JSON.
  return UnicodeText::trimmedWhitespaceAndNewlines(reply);
}

} // namespace

std::string VoiceService::calendarPrompt(const std::string& weekday, const std::string& date) {
  // With "Saturday" and "2026-03-07" the rule reads "Today is Saturday, 2026-03-07. Use this to
  // resolve relative dates".
  return promptHead + weekday + ", " + date + promptTail;
}

std::optional<std::vector<ExtractedCalendarEvent>>
VoiceService::calendarEvents(const std::string& reply) {
  // An empty optional means the reply could not be read; an empty vector means it was read and
  // holds no events. The caller turns only the first into a failure.
  auto decoded = decodeJson<CalendarExtractionResponse>(withoutFence(reply));
  if (!decoded) {
    // The decoder's account names the coding path and never quotes the reply.
    Log::line("Calendar", "Calendar extraction JSON parse failed: " + decoded.error->description());
    return std::nullopt;
  }
  // hasEvents decides alone: when it is false, anything in the events list is ignored.
  if (!decoded.value->hasEvents)
    return std::vector<ExtractedCalendarEvent>{};
  return std::move(decoded.value->events);
}

void VoiceService::extractCalendarEvents(const std::string& text, Cancellable cancelled,
                                         Completion<std::vector<ExtractedCalendarEvent>> done) {
  // One reading of the clock serves both the weekday and the date, so the two cannot fall on
  // either side of midnight.
  const WallTime today = env_.clock.wallNow();
  EnhanceRequest request;
  request.text = text;
  request.pocketType = "text";
  request.customPrompt = calendarPrompt(formatted(today, "EEEE"), formatted(today, "yyyy-MM-dd"));
  using Events = std::vector<ExtractedCalendarEvent>;
  // The callback captures done but not the service, which works because calendarEvents is static.
  send(request, std::move(cancelled), [done](Outcome<EnhancementResponse> r) {
    if (!r.ok())
      return done(Outcome<Events>::failure(r.error()));
    auto events = calendarEvents(r.value().enhancedText);
    if (!events)
      return done(Outcome<Events>::failure(CalendarSearchError::unreadableAnswer()));
    done(Outcome<Events>::success(std::move(*events)));
  });
}

} // namespace orv
