// The follow-up runners' desktop services: what is not reachable is recorded with its tag and
// logged, and the runners and the recipient look-up get the stores.
#include "app/state/FollowUpServices.h"
#include "app/meetings/actions/RecipientResolver.h"
#include "base/Log.h"
#include "platform/calendar/CalendarStore.h"
#include "platform/paste/ScriptedPasteboard.h"

#include <gtest/gtest.h>

#include <future>

using namespace orv;

namespace {

// A calendar that grants nothing. The tests use it for its address, to see that the runners
// receive this very object.
class RefusingCalendar final : public CalendarStore {
public:
  Access access(Entity) override { return Access::refused; }
  bool requestAccess(Entity) override { return false; }
  std::optional<std::string> saveEvent(const Event&) override { return "no"; }
  std::optional<std::string> saveReminder(const std::string&, const std::string&) override {
    return "no";
  }
};

// Gives the same contact whatever name is asked for, so a test shows that the look-up reached this
// source, not that names are matched.
class OneSamContacts final : public ContactsSource {
public:
  bool available() override { return true; }
  Found search(const std::string& name) override {
    return {{{"Sam Followup", {"sam@followup.test"}}}, std::nullopt};
  }
};

using Problem = std::optional<std::string>;

// Builds stores whose three checks answer at once with the given problem; nullopt means that the
// part is reachable.
FollowUpServices::Stores scriptedStores(Problem calendar, Problem reminders, Problem contacts) {
  // The inner lambda keeps its own copy of the problem, as it is called after this function has
  // returned, and it ignores the time limit passed to it.
  auto answer = [](Problem p) { return [p](std::chrono::milliseconds) { return p; }; };
  return {std::make_shared<RefusingCalendar>(), std::make_shared<OneSamContacts>(),
          answer(calendar), answer(reminders), answer(contacts)};
}

// Connects and blocks until the callback has run, so the list is complete when read. The callback
// refers to the local promise, which the wait keeps alive long enough.
std::vector<FollowUpServices::Fallback> connected(FollowUpServices& services) {
  std::promise<void> done;
  services.connect([&] { done.set_value(); });
  done.get_future().wait();
  return services.fallbacks();
}

} // namespace

TEST(FollowUpServices, RecordsAndLogsEveryPartThatIsNotReachable) {
  std::vector<std::string> lines;
  // The sink is process-wide and writes into a local vector, so it is reset below before that
  // vector goes away.
  Log::setSink([&](const std::string& line) { lines.push_back(line); });
  ScriptedPasteboard pasteboard;
  FollowUpServices down(&pasteboard, scriptedStores("the source registry is not reachable: x",
                                                    std::nullopt, "there is no address book"));
  // Reminders were given no problem and so must be missing here; the other two keep the order
  // calendar, contacts.
  const std::vector<FollowUpServices::Fallback> expected = {
      {"calendar", "the source registry is not reachable: x"},
      {"contacts", "there is no address book"}};
  EXPECT_EQ(connected(down), expected);
  Log::setSink({});
  // One line for each of the two fallbacks. This is an ASSERT because the next check reads
  // lines[0].
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[FollowUps] calendar not reachable, answered as without access: the "
                      "source registry is not reachable: x");

  FollowUpServices up(&pasteboard, scriptedStores(std::nullopt, std::nullopt, std::nullopt));
  EXPECT_TRUE(connected(up).empty());
}

TEST(FollowUpServices, RunnersAndTheRecipientLookUpGetTheStores) {
  ScriptedPasteboard pasteboard;
  auto stores = scriptedStores(std::nullopt, std::nullopt, std::nullopt);
  // Read before the stores are moved away; moving a shared_ptr leaves the object at the same
  // address, so the pointer can be compared later.
  CalendarStore* calendar = stores.calendar.get();
  FollowUpServices services(&pasteboard, std::move(stores));
  connected(services);

  const auto env = services.runnerEnvironment();
  EXPECT_EQ(env.calendar, calendar);
  EXPECT_EQ(env.pasteboard, &pasteboard);
  // Calling an empty std::function throws, so the test stops here if none was set.
  ASSERT_TRUE(env.openApplication);
  EXPECT_FALSE(env.openApplication("com.example.NotInstalledAnywhere"));

  MeetingAction action;
  action.who = "Sam Followup";
  // The resolver is given no source here: it finds the contacts through the process-wide one that
  // the services put in place.
  EXPECT_EQ(RecipientResolver::resolve(action).email, "sam@followup.test");
  // Clears that process-wide source, so later tests in the same program do not find Sam.
  RecipientResolver::setContactsSource(nullptr);
}
