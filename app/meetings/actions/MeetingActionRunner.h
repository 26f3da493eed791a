#pragma once

#include "app/dictation/destination/MeetingAction.h"
#include "base/Clock.h"
#include "base/Signal.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace orv {

class CalendarStore;
class IntegrationPlugin;
class Pasteboard;
class SettingsStore;

// Carries out confirmed follow-up actions, one at a time, and keeps each one's outcome under the
// action's id: a mail draft through the Gmail or Outlook integration, a calendar event or a
// task, or the text copied and the target application opened. Done actions are remembered
// across launches ("meetingActionsDone.v1") and never run again. Main thread only.
class MeetingActionRunner {
public:
  struct Outcome {
    enum class Kind { done, needsReconnect, needsConnection, failed };
    Kind kind = Kind::failed;
    std::string message;
    std::string pluginID; // the integration to (re)connect
    bool operator==(const Outcome&) const = default;
  };
  // The editable draft of an action.
  struct Draft {
    std::string recipient, subject, body;
    WallTime start{}, end{};
    bool isPlaceholderTime = false;
    bool operator==(const Draft&) const = default;
  };
  // The time slot of an action.
  struct Schedule {
    WallTime start, end;
    bool isPlaceholder = false;
    bool operator==(const Schedule&) const = default;
  };
  using Finished = std::function<void(std::optional<Outcome>)>;

  // Every member may be left empty: the standard settings and the system clock then serve,
  // and a missing integration, calendar or pasteboard gives the matching failure outcome.
  struct Environment {
    SettingsStore* defaults = nullptr;
    const Clock* clock = nullptr;
    // The application's integrations: the first plugin with the id, or none.
    std::function<std::shared_ptr<IntegrationPlugin>(const std::string& id)> plugin;
    CalendarStore* calendar = nullptr;
    Pasteboard* pasteboard = nullptr;
    // Launches the installed application with the identifier without waiting for it; false
    // when none is installed.
    std::function<bool(const std::string& bundleIdentifier)> openApplication;
  };

  static constexpr const char* doneMapKey = "meetingActionsDone.v1";

  MeetingActionRunner();
  explicit MeetingActionRunner(Environment environment);
  virtual ~MeetingActionRunner() = default;

  // Does nothing (and calls `done` at once) while another action runs or when this action is
  // done already; otherwise runs it, records its outcome and then calls `done`.
  void run(const MeetingAction& action, const std::optional<Draft>& draft,
           std::function<void()> done);

  // The draft the action editor starts from, slot relative to now.
  Draft draft(const MeetingAction& action) const;
  // The slot of the spoken time in the action's texts: the time said (for its length, else an
  // hour); a day alone, or nothing said, gives a one-hour placeholder at 09:00 on that day (or
  // tomorrow).
  static Schedule schedule(const MeetingAction& action, WallTime reference);
  // The short text of a slot's start ("EEE d MMM", with the time unless it is a placeholder).
  static std::string formatWhen(const Schedule& slot, const std::string& locale = "");
  // The notes of an event or task made from an action.
  static std::string eventNotes(const MeetingAction& action,
                                const std::optional<std::string>& body);

  std::map<std::string, Outcome> outcomes; // by action id
  const std::optional<std::string>& running() const { return running_; }
  // The outcome kept for an action id, or none.
  std::optional<Outcome> outcome(const std::string& id) const;
  // Announced when `running` or `outcomes` change, so the views that show them redraw.
  Signal<> changed;

protected:
  // Carries the action out; `finished` runs once, with its outcome or none.
  virtual void perform(const MeetingAction& action, const std::optional<Draft>& draft,
                       Finished finished);

private:
  void markDone(const std::string& id, const std::string& message);
  void draftEmail(const MeetingAction& action, const std::optional<Draft>& draft,
                  const std::string& pluginID, Finished finished);
  Outcome addEvent(const MeetingAction& action, const std::optional<Draft>& draft);
  Outcome addReminder(const MeetingAction& action, const std::optional<Draft>& draft);
  Outcome copyAndOpen(const MeetingAction& action, const std::optional<Draft>& draft);
  bool hasAccess(int entity);
  SettingsStore& defaults() const;
  WallTime wallNow() const;

  Environment env_;
  std::optional<std::string> running_; // the running action's id
};

} // namespace orv
