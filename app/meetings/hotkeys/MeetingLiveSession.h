#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

class MeetingLiveModel;

// A running live meeting session as the start, stop and note steps use it: its live model, its
// finishing and the model values they read. Main thread only.
class MeetingLiveSession {
public:
  virtual ~MeetingLiveSession() = default;
  // Finishes the session (final transcript, naming, analysis, save); `done` runs once.
  virtual void finish(std::function<void()> done) = 0;
  virtual std::optional<std::string> title() const = 0;
  virtual std::optional<std::string> calendarTitle() const = 0;
  virtual std::string sessionID() const = 0;
  virtual bool hasReviewCards() const = 0;
  // What the live panel shows; none for a session without one.
  virtual std::shared_ptr<MeetingLiveModel> model() const { return nullptr; }
};

} // namespace orv
