#pragma once

#include "app/meetings/actions/MeetingActionRunner.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class CalendarStore;
class ContactsSource;
class Pasteboard;
class SerialQueue;

// What the application's follow-up runners carry actions out with: the desktop's calendar and
// task lists and its address books (Evolution Data Server), the pasteboard, and the installed
// applications. Where EDS cannot be reached the stores answer as without access (the runner's
// "access is off" texts, the resolver's noAccess), a tagged reason is recorded and logged, and
// every later use tries again.
class FollowUpServices {
public:
  // A part that is not reachable: "calendar", "reminders" or "contacts", and why.
  struct Fallback {
    std::string tag;
    std::string reason;
    bool operator==(const Fallback&) const = default;
  };
  struct Stores {
    std::shared_ptr<CalendarStore> calendar;
    std::shared_ptr<ContactsSource> contacts;
    // Why each is not reachable now (connecting it first, within the bound); none when it is.
    std::function<std::optional<std::string>(std::chrono::milliseconds bound)> calendarProblem,
        remindersProblem, contactsProblem;
  };

  // The EDS stores.
  static Stores desktopStores();

  FollowUpServices(Pasteboard* pasteboard, Stores stores = desktopStores());
  ~FollowUpServices();
  FollowUpServices(const FollowUpServices&) = delete;
  FollowUpServices& operator=(const FollowUpServices&) = delete;

  // Hands the address books to the recipient look-up and connects the stores off the main
  // thread (a cold start of EDS takes longer than a main-thread look-up may), recording what is
  // not reachable. `finished` runs on the worker once done.
  void connect(std::function<void()> finished = {});
  // For each runner: the stores, the pasteboard and the application launcher.
  MeetingActionRunner::Environment runnerEnvironment() const;
  std::vector<Fallback> fallbacks() const;

  // How long the start-up connection may take per store.
  static constexpr std::chrono::seconds connectBound{5};

private:
  Pasteboard* pasteboard_;
  Stores stores_;
  mutable std::mutex mutex_;
  std::vector<Fallback> fallbacks_;
  std::unique_ptr<SerialQueue> worker_;
};

} // namespace orv
