#pragma once

#include "app/dictation/destination/MeetingAction.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace orv {

// Carries out confirmed follow-up actions, one at a time, and keeps each one's outcome under the
// action's id. No integration (mail, calendar, reminders) is reachable from here on this system
// yet, so an action is marked running and finishes without an outcome.
class MeetingActionRunner {
public:
  struct Outcome {
    enum class Kind { done, needsReconnect, needsConnection, failed };
    Kind kind = Kind::failed;
    std::string message;
    std::string pluginID; // the integration to (re)connect
    bool operator==(const Outcome&) const = default;
  };
  // What the user edited of an action before running it.
  struct Draft {
    std::string recipient, subject, body;
  };
  using Finished = std::function<void(std::optional<Outcome>)>;

  virtual ~MeetingActionRunner() = default;

  // Does nothing (and calls `done` at once) while another action runs or when this action is
  // done already; otherwise runs it, records its outcome and then calls `done`.
  void run(const MeetingAction& action, const std::optional<Draft>& draft,
           std::function<void()> done);

  std::map<std::string, Outcome> outcomes; // by action id
  const std::optional<std::string>& running() const { return running_; }

protected:
  // Carries the action out; `finished` runs once, with its outcome or none.
  virtual void perform(const MeetingAction& action, const std::optional<Draft>& draft,
                       Finished finished);

private:
  std::optional<std::string> running_; // the running action's id
};

} // namespace orv
