#pragma once

#include "app/notes/recording/FullScreenRecordingFlow.h"

#include <memory>

namespace orv {

class CalendarService;
class VoiceService;

// The full-screen recording's calendar over the calendar service (the desktop's calendars) and
// the voice service's event search on the backend.
class ServiceFlowCalendar final : public FullScreenRecordingFlow::Calendar {
public:
  ServiceFlowCalendar(CalendarService& calendar, std::shared_ptr<VoiceService> voice)
      : calendar_(calendar), voice_(std::move(voice)) {}

  bool hasFullAccess() const override;
  void requestAccess(std::function<void(bool granted)> done) override;
  void
  extractEvents(const std::string& text,
                std::function<void(Outcome<std::vector<ExtractedCalendarEvent>>)> done) override;

private:
  CalendarService& calendar_;
  std::shared_ptr<VoiceService> voice_;
};

} // namespace orv
