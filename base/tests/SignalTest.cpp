/*
 * Changes a Signal's slots from within a running notification, and counts how often an
 * ObservedValue announces a change.
 */
#include "base/Signal.h"
#include "base/ObservedValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orv;

TEST(Signal, SlotsRunInOrderAndMayDisconnectWhileNotified) {
  Signal<int> signal;
  std::vector<std::string> calls;
  Signal<int>::Connection second = 0;
  signal.connect([&](int v) {
    calls.push_back("first " + std::to_string(v));
    signal.disconnect(second); // a slot not yet run this time is skipped
  });
  second = signal.connect([&](int v) { calls.push_back("second"); });
  signal.connect([&](int v) {
    calls.push_back("third");
    signal.connect([&](int) { calls.push_back("late"); }); // runs from the next notification
  });
  signal.notify(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third"}));
  // Four slots were connected in all, one of them during the notification, and "second" was
  // removed: first, third and late remain.
  EXPECT_EQ(signal.slotCount(), 3u);
}

TEST(ObservedValue, AnnouncesWhenTheValueDiffers) {
  ObservedValue<std::vector<int>> value;
  int changes = 0;
  value.changed.connect([&] { ++changes; });
  value.set({1, 2});
  value.set({1, 2});
  value.set({1, 3});
  // The first and third set() change the value; the repeated {1, 2} compares equal and stays
  // silent.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(value.get(), (std::vector<int>{1, 3}));
}
