/*
 * Turns the calendar store's yes-or-no answers into the plugin's connection state. Questions go
 * through askStore, which asks on the background executor and posts the answer to the main one. A
 * generation counter, raised by connect and disconnect, lets an answer change the state only if
 * neither was started after the question. The callbacks posted to the main executor first check a
 * liveness token, so they do nothing once the plugin is destroyed.
 */
#include "app/integrations/AppleCalendarPlugin.h"

#include "app/integrations/IntegrationError.h"
#include "base/Executor.h"
#include "platform/calendar/DesktopCalendarStore.h"

namespace orv {

AppleCalendarPlugin::AppleCalendarPlugin() : AppleCalendarPlugin(IntegrationEnvironment{}) {}

AppleCalendarPlugin::AppleCalendarPlugin(IntegrationEnvironment environment)
    : env_(std::move(environment)),
      eventStore_(env_.calendar ? env_.calendar : std::make_shared<DesktopCalendarStore>()) {
  refreshAuthorizationStatus();
}

AppleCalendarPlugin::~AppleCalendarPlugin() = default;

std::string AppleCalendarPlugin::description() const {
  return "Create calendar events in your desktop's calendars from AI-generated output cards.";
}

std::vector<std::string> AppleCalendarPlugin::benefits() const {
  return {"Automatically create calendar events from voice notes",
          "Works offline with your local calendar",
          "Reads the calendars your desktop shows, online accounts included"};
}

void AppleCalendarPlugin::askStore(bool request, std::function<void(bool granted)> answer) {
  // The plugin may go away while the store is answering, so the task holds its own share of the
  // store and only a weak token. `answer` captures `this` and may run only after the token check.
  std::weak_ptr<int> alive = alive_;
  std::shared_ptr<CalendarStore> store = eventStore_;
  Executor& main = env_.mainOrShared();
  env_.backgroundOrShared().post([alive, store, request, &main, answer = std::move(answer)] {
    const bool granted =
        request ? store->requestAccess(CalendarStore::Entity::event)
                : store->access(CalendarStore::Entity::event) == CalendarStore::Access::granted;
    main.post([alive, granted, answer] {
      if (!alive.expired())
        answer(granted);
    });
  });
}

void AppleCalendarPlugin::refreshAuthorizationStatus(std::function<void()> done) {
  // Read but not raised: if a connect moves the counter from 0 to 1 meanwhile, this answer finds 0
  // against 1 and leaves the state alone. `done` runs either way.
  const uint64_t asked = generation_;
  askStore(false, [this, asked, done](bool granted) {
    if (asked == generation_)
      setConnectionState(granted ? IntegrationConnectionState::connected
                                 : IntegrationConnectionState::disconnected);
    if (done)
      done();
  });
}

void AppleCalendarPlugin::connect(Completion done) {
  const uint64_t asked = ++generation_;
  setConnectionState(IntegrationConnectionState::connecting);
  askStore(true, [this, asked, done](bool granted) {
    if (asked == generation_)
      setConnectionState(granted ? IntegrationConnectionState::connected
                                 : IntegrationConnectionState::disconnected);
    // The caller hears the store's answer even when a later disconnect has already settled the
    // state.
    if (granted)
      done(Outcome<std::monostate>::success({}));
    else
      done(Outcome<std::monostate>::failure(IntegrationError::accessDenied()));
  });
}

void AppleCalendarPlugin::disconnect(Completion done) {
  // Outdates a connect still waiting for its answer, which could otherwise set `connected` after
  // this.
  ++generation_;
  setConnectionState(IntegrationConnectionState::disconnected);
  std::weak_ptr<int> alive = alive_;
  env_.mainOrShared().post([alive, done] {
    if (!alive.expired())
      done(Outcome<std::monostate>::success({}));
  });
}

} // namespace orv
