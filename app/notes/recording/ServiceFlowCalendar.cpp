/*
 * Passes the recording screen's calendar calls on: access goes to the calendar service, the search
 * for events in a text to the voice service.
 */
#include "app/notes/recording/ServiceFlowCalendar.h"

#include "app/dictation/enhancement/VoiceService.h"
#include "app/integrations/CalendarService.h"

namespace orv {

bool ServiceFlowCalendar::hasFullAccess() const {
  return calendar_.authorizationStatus.get() == CalendarAuthorizationStatus::fullAccess;
}

void ServiceFlowCalendar::requestAccess(std::function<void(bool granted)> done) {
  calendar_.requestAccess(done);
}

void ServiceFlowCalendar::extractEvents(
    const std::string& text,
    std::function<void(Outcome<std::vector<ExtractedCalendarEvent>>)> done) {
  // Nothing keeps this Cancellable, so the class offers no way to stop a search.
  voice_->extractCalendarEvents(text, Cancellable{}, std::move(done));
}

} // namespace orv
