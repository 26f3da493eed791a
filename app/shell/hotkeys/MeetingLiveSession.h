#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orv {

// A running live meeting session as the stop and note steps use it: its finishing and the
// model values they read. Main thread only.
class MeetingLiveSession {
public:
  virtual ~MeetingLiveSession() = default;
  // Finishes the session (final transcript, naming, analysis, save); `done` runs once.
  virtual void finish(std::function<void()> done) = 0;
  virtual std::optional<std::string> title() const = 0;
  virtual std::optional<std::string> calendarTitle() const = 0;
  virtual std::string sessionID() const = 0;
  virtual bool hasReviewCards() const = 0;
};

} // namespace orv
