#include "app/meetings/actions/MeetingActionRunner.h"

#include "app/integrations/IntegrationError.h"
#include "app/integrations/IntegrationPlugin.h"
#include "app/integrations/MailDraftPlugin.h"
#include "app/meetings/actions/LocalCalendar.h"
#include "app/meetings/actions/RecipientResolver.h"
#include "app/meetings/actions/SpokenTimeParser.h"
#include "base/SettingsStore.h"
#include "base/TimeZoneName.h"
#include "base/UnicodeText.h"
#include "platform/calendar/CalendarStore.h"
#include "platform/http/TransportError.h"
#include "platform/paste/Pasteboard.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace orv {
namespace {

using RunOutcome = MeetingActionRunner::Outcome;
using RunKind = RunOutcome::Kind;

constexpr auto oneHour = std::chrono::seconds(3600);

std::string bodyOf(const MeetingAction& action) {
  return action.detail.empty() ? action.title : action.detail;
}

WallTime wallTimeOf(UDate millis) {
  return wallTimeFromMillis(millis);
}

// `hour`:00 on the day of `day` (plus `daysLater`), in the current zone; `day` itself on
// failure.
WallTime onTheHour(WallTime day, int daysLater, int hour) {
  auto calendar = localCalendarAt(day);
  if (!calendar)
    return day;
  UErrorCode status = U_ZERO_ERROR;
  calendar->add(UCAL_DATE, daysLater, status);
  calendar->set(UCAL_HOUR_OF_DAY, hour);
  calendar->set(UCAL_MINUTE, 0);
  calendar->set(UCAL_SECOND, 0);
  calendar->set(UCAL_MILLISECOND, 0);
  const UDate at = calendar->getTime(status);
  return U_FAILURE(status) ? day : wallTimeOf(at);
}

WallTime nineOClock(WallTime day, int daysLater) {
  return onTheHour(day, daysLater, 9);
}

// Where a day said without a time starts: 09:00, or on a day whose 09:00 has gone by ("by end of
// day", "today" said in the afternoon) 17:00, the end of the working day, else the next whole
// hour; never before `reference`.
WallTime dayOnlyStart(WallTime day, WallTime reference) {
  if (const WallTime nine = nineOClock(day, 0); nine > reference)
    return nine;
  if (const WallTime five = onTheHour(day, 0, 17); five > reference)
    return five;
  const auto hour = std::chrono::floor<std::chrono::hours>(reference.time_since_epoch());
  return WallTime(std::chrono::duration_cast<WallTime::duration>(hour + std::chrono::hours(1)));
}

RunOutcome failedWith(std::string message) {
  return {RunKind::failed, std::move(message), ""};
}

// What a failed draft request becomes.
RunOutcome outcomeOfFailure(const std::exception_ptr& error, const std::string& pluginID) {
  try {
    std::rethrow_exception(error);
  } catch (const IntegrationError& e) {
    if (e.kind == IntegrationError::Kind::insufficientScope)
      return {RunKind::needsReconnect, e.errorDescription(), pluginID};
    return failedWith(e.errorDescription().empty() ? "That did not work." : e.errorDescription());
  } catch (const TransportError& e) {
    return failedWith(e.description());
  } catch (const std::exception& e) {
    return failedWith(e.what());
  } catch (...) {
    return failedWith("That did not work.");
  }
}

} // namespace

MeetingActionRunner::MeetingActionRunner() : MeetingActionRunner(Environment{}) {}

MeetingActionRunner::MeetingActionRunner(Environment environment) : env_(std::move(environment)) {
  const auto stored = defaults().dictionary(doneMapKey);
  if (!stored)
    return;
  std::map<std::string, Outcome> done;
  for (const auto& [id, message] : stored->entries.items()) {
    if (!message.is_string())
      return; // not texts to texts: start empty
    done[id] = RunOutcome{RunKind::done, message.get<std::string>(), ""};
  }
  outcomes = std::move(done);
}

SettingsStore& MeetingActionRunner::defaults() const {
  return env_.defaults ? *env_.defaults : SettingsStore::standard();
}

WallTime MeetingActionRunner::wallNow() const {
  return env_.clock ? env_.clock->wallNow() : std::chrono::system_clock::now();
}

void MeetingActionRunner::run(const MeetingAction& action, const std::optional<Draft>& draft,
                              std::function<void()> done) {
  const auto known = outcomes.find(action.id());
  if (running_ || (known != outcomes.end() && known->second.kind == RunKind::done))
    return done();
  running_ = action.id();
  changed.notify();
  perform(action, draft, [this, id = action.id(), done](std::optional<Outcome> outcome) {
    if (outcome) {
      outcomes[id] = *outcome;
      if (outcome->kind == RunKind::done)
        markDone(id, outcome->message);
    }
    running_.reset();
    changed.notify();
    done();
  });
}

std::optional<MeetingActionRunner::Outcome>
MeetingActionRunner::outcome(const std::string& id) const {
  const auto found = outcomes.find(id);
  if (found == outcomes.end())
    return std::nullopt;
  return found->second;
}

void MeetingActionRunner::markDone(const std::string& id, const std::string& message) {
  auto stored = defaults().dictionary(doneMapKey).value_or(SettingsStore::Dictionary{});
  if (!stored.entries.is_object())
    stored.entries = nlohmann::json::object();
  stored.entries[id] = message;
  defaults().set(doneMapKey, stored);
}

void MeetingActionRunner::perform(const MeetingAction& action, const std::optional<Draft>& draft,
                                  Finished finished) {
  using App = MeetingAction::App;
  switch (action.app) {
  case App::gmail:
    return draftEmail(action, draft, "gmail", std::move(finished));
  case App::outlook:
    return draftEmail(action, draft, "outlook_email", std::move(finished));
  case App::calendar:
    return finished(addEvent(action, draft));
  case App::reminders:
    return finished(addReminder(action, draft));
  default:
    return finished(copyAndOpen(action, draft));
  }
}

void MeetingActionRunner::draftEmail(const MeetingAction& action, const std::optional<Draft>& draft,
                                     const std::string& pluginID, Finished finished) {
  std::string to, subject = action.title, body = bodyOf(action);
  if (draft) {
    to = draft->recipient;
    subject = draft->subject;
    body = draft->body;
  } else {
    to = RecipientResolver::resolve(action).email.value_or("");
  }
  to = UnicodeText::trimmedWhitespaceAndNewlines(to);
  auto plugin = env_.plugin ? env_.plugin(pluginID) : nullptr;
  if (!plugin)
    return finished(
        failedWith(MeetingAction::displayName(action.app) + " is not available on this computer."));
  if (plugin->connectionState() != IntegrationConnectionState::connected)
    return finished(RunOutcome{
        RunKind::needsConnection,
        "Connect " + plugin->displayName() + " in Settings to write drafts for you.", pluginID});
  auto* writer = dynamic_cast<MailDraftPlugin*>(plugin.get());
  if (!writer)
    return finished(failedWith(plugin->displayName() + " cannot write drafts."));
  writer->createDraft(
      to, subject, body, [plugin, to, pluginID, finished](::orv::Outcome<DraftResult> r) {
        if (!r.ok())
          return finished(outcomeOfFailure(r.error(), pluginID));
        const auto& saved = r.value();
        if (!saved.success)
          return finished(failedWith(saved.message));
        finished(RunOutcome{RunKind::done,
                            to.empty() ? saved.message +
                                             ". No address found, so fill in To: before sending."
                                       : saved.message + " to " + to + ".",
                            ""});
      });
}

bool MeetingActionRunner::hasAccess(int entity) {
  const auto kind = static_cast<CalendarStore::Entity>(entity);
  switch (env_.calendar->access(kind)) {
  case CalendarStore::Access::granted:
    return true;
  case CalendarStore::Access::refused:
    return false;
  case CalendarStore::Access::undetermined:
    return env_.calendar->requestAccess(kind);
  }
  return false;
}

RunOutcome MeetingActionRunner::addEvent(const MeetingAction& action,
                                         const std::optional<Draft>& draft) {
  if (!env_.calendar || !hasAccess(static_cast<int>(CalendarStore::Entity::event)))
    return failedWith(
        "The desktop's calendars cannot be reached. Open the Calendar app once, then try again.");
  Schedule slot = schedule(action, wallNow());
  if (draft)
    slot = {draft->start, draft->end, draft->isPlaceholderTime};
  CalendarStore::Event event{draft ? draft->subject : action.title, slot.start, slot.end,
                             eventNotes(action, draft ? std::optional(draft->body) : std::nullopt)};
  if (auto error = env_.calendar->saveEvent(event))
    return failedWith("Could not add the event: " + *error);
  return {RunKind::done,
          "Added to your calendar for " + formatWhen(slot) +
              (slot.isPlaceholder ? ". No time was said, so move it." : "."),
          ""};
}

RunOutcome MeetingActionRunner::addReminder(const MeetingAction& action,
                                            const std::optional<Draft>& draft) {
  if (!env_.calendar || !hasAccess(static_cast<int>(CalendarStore::Entity::reminder)))
    return failedWith(
        "The desktop's task lists cannot be reached. Open the Calendar app once, then try again.");
  if (auto error = env_.calendar->saveReminder(
          draft ? draft->subject : action.title,
          eventNotes(action, draft ? std::optional(draft->body) : std::nullopt)))
    return failedWith("Could not add the reminder: " + *error);
  return {RunKind::done, "Added to Reminders.", ""};
}

RunOutcome MeetingActionRunner::copyAndOpen(const MeetingAction& action,
                                            const std::optional<Draft>& draft) {
  if (!env_.pasteboard)
    return failedWith("That did not work.");
  env_.pasteboard->setString(draft ? draft->body : bodyOf(action));
  if (env_.openApplication)
    for (const auto& identifier : MeetingAction::bundleIdentifiers(action.app))
      if (env_.openApplication(identifier))
        return {RunKind::done,
                "Copied, and " + MeetingAction::displayName(action.app) + " is open. Paste it in.",
                ""};
  return {RunKind::done, "Copied to the clipboard.", ""};
}

MeetingActionRunner::Draft MeetingActionRunner::draft(const MeetingAction& action) const {
  const Schedule slot = schedule(action, wallNow());
  return {RecipientResolver::resolve(action).email.value_or(""),
          action.title,
          bodyOf(action),
          slot.start,
          slot.end,
          slot.isPlaceholder};
}

MeetingActionRunner::Schedule MeetingActionRunner::schedule(const MeetingAction& action,
                                                            WallTime reference) {
  const auto found = SpokenTimeParser::detect(
      {action.whenHint, action.quote, action.title, action.detail}, reference);
  if (!found) {
    const WallTime start = nineOClock(reference, 1);
    return {start, start + oneHour, true};
  }
  if (found->hasExplicitTime) {
    const auto length = found->duration > 0
                            ? std::chrono::duration_cast<WallTime::duration>(
                                  std::chrono::duration<double>(found->duration))
                            : std::chrono::duration_cast<WallTime::duration>(oneHour);
    return {found->date, found->date + length, false};
  }
  const WallTime start = dayOnlyStart(found->date, reference);
  return {start, start + oneHour, true};
}

std::string MeetingActionRunner::formatWhen(const Schedule& slot, const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale loc = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(loc, status));
  if (U_FAILURE(status))
    return "";
  const icu::UnicodeString pattern =
      generator->getBestPattern(slot.isPlaceholder ? u"EEEdMMM" : u"EEEdMMMjjmm", status);
  icu::SimpleDateFormat format(pattern, loc, status);
  if (U_FAILURE(status))
    return "";
  std::unique_ptr<icu::TimeZone> zone(
      icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(TimeZoneName::current())));
  format.setTimeZone(*zone);
  icu::UnicodeString out;
  format.format(static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       slot.start.time_since_epoch())
                                       .count()),
                out);
  std::string text;
  out.toUTF8String(text);
  return text;
}

std::string MeetingActionRunner::eventNotes(const MeetingAction& action,
                                            const std::optional<std::string>& body) {
  std::vector<std::string> lines;
  if (auto first = UnicodeText::trimmedWhitespaceAndNewlines(body.value_or(action.detail));
      !first.empty())
    lines.push_back(first);
  if (!action.who.empty())
    lines.push_back("Who: " + action.who);
  if (!action.whenHint.empty())
    lines.push_back("When: " + action.whenHint);
  if (!action.quote.empty()) {
    lines.push_back("");
    lines.push_back("From the meeting:");
    lines.push_back("\u201C" + action.quote + "\u201D");
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i)
    out += (i ? "\n" : "") + lines[i];
  return out;
}

} // namespace orv
