#include "base/SyntheticKeyEvents.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Each of our own key events is matched once, by key and direction; the user's are not ours.
TEST(SyntheticKeyEvents, EachExpectedEventIsOursOnce) {
  SyntheticKeyEvents events;
  events.expect(105, false); // the held Right Ctrl let go for the chord
  events.expect(37, true);
  events.expect(105, true); // and pressed again
  EXPECT_TRUE(events.consume(105, false));
  EXPECT_FALSE(events.consume(105, false)); // the user's own release
  EXPECT_TRUE(events.consume(37, true));
  EXPECT_FALSE(events.consume(50, true));
  EXPECT_TRUE(events.consume(105, true));
  EXPECT_FALSE(events.consume(105, true));
}

} // namespace
} // namespace orv
