/*
 * Connects the calendar and contacts stores on a worker queue and hands them to the follow-up
 * runners. A connection run asks each store for its problem, logs what it finds and publishes the
 * list under the mutex, where callers on other threads read it.
 */
#include "app/state/FollowUpServices.h"

#include "app/meetings/actions/RecipientResolver.h"
#include "base/Log.h"
#include "base/SerialQueue.h"
#include "platform/calendar/DesktopCalendarStore.h"
#include "platform/calendar/DesktopContactsSource.h"
#include "platform/workspace/ApplicationLauncher.h"

namespace orv {

FollowUpServices::Stores FollowUpServices::desktopStores() {
  auto calendar = std::make_shared<DesktopCalendarStore>();
  auto contacts = std::make_shared<DesktopContactsSource>();
  using Bound = std::chrono::milliseconds;
  // The functions share ownership of their store, so it lives as long as they do; events and
  // reminders are asked of the same calendar store.
  return {calendar, contacts,
          [calendar](Bound bound) {
            return calendar->unreachableReason(CalendarStore::Entity::event, bound);
          },
          [calendar](Bound bound) {
            return calendar->unreachableReason(CalendarStore::Entity::reminder, bound);
          },
          [contacts](Bound bound) { return contacts->unreachableReason(bound); }};
}

FollowUpServices::FollowUpServices(Pasteboard* pasteboard, Stores stores)
    : pasteboard_(pasteboard), stores_(std::move(stores)),
      worker_(std::make_unique<SerialQueue>("follow-up-stores")) {}

FollowUpServices::~FollowUpServices() {
  // The posted task reaches the stores, the mutex and the list through `this`, so the queue has to
  // end before they are destroyed.
  worker_.reset(); // finishes a connection under way
}

void FollowUpServices::connect(std::function<void()> finished) {
  RecipientResolver::setContactsSource(stores_.contacts);
  worker_->post([this, finished = std::move(finished)] {
    std::vector<Fallback> found;
    const std::pair<const char*, decltype(stores_.calendarProblem)*> parts[] = {
        {"calendar", &stores_.calendarProblem},
        {"reminders", &stores_.remindersProblem},
        {"contacts", &stores_.contactsProblem}};
    for (const auto& [tag, problem] : parts)
      if (*problem)
        if (auto why = (*problem)(connectBound)) {
          Log::line("FollowUps",
                    std::string(tag) + " not reachable, answered as without access: " + *why);
          found.push_back({tag, *why});
        }
    {
      // The list is built without the lock, so readers never wait for a slow store and see either
      // the old list or the complete new one.
      std::lock_guard lock(mutex_);
      fallbacks_ = std::move(found);
    }
    // Called after the lock is released, so the callback may itself call fallbacks().
    if (finished)
      finished();
  });
}

MeetingActionRunner::Environment FollowUpServices::runnerEnvironment() const {
  MeetingActionRunner::Environment env;
  // A raw pointer: the environment does not keep the calendar store alive.
  env.calendar = stores_.calendar.get();
  env.pasteboard = pasteboard_;
  env.openApplication = [](const std::string& bundleIdentifier) {
    return ApplicationLauncher::open(bundleIdentifier);
  };
  return env;
}

std::vector<FollowUpServices::Fallback> FollowUpServices::fallbacks() const {
  std::lock_guard lock(mutex_);
  return fallbacks_;
}

} // namespace orv
