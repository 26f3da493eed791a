/*
 * Runs NotificationCenter on a ManualClock, so posted notifications wait until runPending() and
 * each test decides when delivery happens. That gap lets the tests change the observers between a
 * post and its delivery, or from inside a delivery.
 */
#include "base/NotificationCenter.h"
#include "base/ManualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orv;

TEST(NotificationCenter, DeliversByNameOnItsExecutorInOrder) {
  ManualClock main;
  NotificationCenter center(main);
  std::vector<std::string> seen;
  center.addObserver("startMeeting", [&](const Notification& n) { seen.push_back("a:" + n.name); });
  // This observer hears both posted names, and for "startMeeting" it takes its turn by order of
  // registration, between a and b.
  center.addObserver("", [&](const Notification& n) { seen.push_back("any:" + n.name); });
  center.addObserver("startMeeting", [&](const Notification& n) { seen.push_back("b:" + n.name); });
  center.post("startMeeting");
  center.post("notesDidChange");
  EXPECT_TRUE(seen.empty()); // nothing runs until the main executor does
  main.runPending();
  EXPECT_EQ(seen, (std::vector<std::string>{"a:startMeeting", "any:startMeeting", "b:startMeeting",
                                            "any:notesDidChange"}));
}

TEST(NotificationCenter, CarriesObjectAndUserInfo) {
  ManualClock main;
  NotificationCenter center(main);
  Notification got;
  center.addObserver("openMeetingNote", [&](const Notification& n) { got = n; });
  center.post("openMeetingNote", 42, {{"segmentID", "s-1"}});
  // Nobody observes this name, so it must leave the captured notification as it was.
  center.post("stopMeeting");
  main.runPending();
  EXPECT_EQ(got.name, "openMeetingNote");
  EXPECT_EQ(got.object, 42);
  EXPECT_EQ(got.userInfo["segmentID"], "s-1");
}

TEST(NotificationCenter, ARemovedObserverIsNotCalledEvenForQueuedDeliveries) {
  ManualClock main;
  NotificationCenter center(main);
  int calls = 0;
  auto token = center.addObserver("stopMeeting", [&](const Notification&) { ++calls; });
  center.post("stopMeeting");
  center.removeObserver(token); // before the delivery runs
  center.post("stopMeeting");
  main.runPending();
  EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, ObserversMayRemoveThemselvesAndPostFromADelivery) {
  ManualClock main;
  NotificationCenter center(main);
  std::vector<std::string> seen;
  // Declared ahead of the registration because the callback captures it by reference and reads the
  // token only when it runs, after the assignment.
  NotificationCenter::Token once = 0;
  once = center.addObserver("startMeeting", [&](const Notification&) {
    seen.push_back("once");
    // Two "startMeeting" deliveries are queued by then; removal during the first must stop the
    // second, so "once" appears a single time.
    center.removeObserver(once);
    center.post("notesDidChange");
  });
  center.addObserver("notesDidChange", [&](const Notification&) { seen.push_back("notes"); });
  center.post("startMeeting");
  center.post("startMeeting");
  main.runPending();
  EXPECT_EQ(seen, (std::vector<std::string>{"once", "notes"}));
}
