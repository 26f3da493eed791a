// Opening a finished meeting's note on a private X server.
#include "app/meetings/views/OpenFinishedMeetingNote.h"

#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QThread>

#include <chrono>

namespace orv {
namespace {

bool waitFor(const std::function<bool()>& done, int ms = 3000) {
  return testing::XvfbSession::waitFor(done, ms);
}

TEST(OpenFinishedMeetingNoteTest, bringsAHiddenMainWindowForwardAndPostsOnce) {
  testing::XvfbSession::ensure();
  ManualClock clock;
  NotificationCenter center(clock);
  std::vector<Notification> posted;
  center.addObserver("openMeetingNote", [&](const Notification& n) { posted.push_back(n); });

  QMainWindow window;
  window.resize(400, 300);
  // The window has to start hidden, or the visibility check below would pass without the call
  // doing anything.
  ASSERT_FALSE(window.isVisible());
  openFinishedMeetingNote(42, center);
  // Runs what is still pending before counting, so a second, deferred post would show up as well.
  clock.runPending();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].object, 42);
  EXPECT_TRUE(posted[0].userInfo.is_null());
  EXPECT_TRUE(window.isVisible());
  // Activation comes back from the X server asynchronously, so it is polled for, while visibility
  // is checked at once.
  EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));
}

// No main window exists here: the one in the test above is a local, destroyed when that test ends.
TEST(OpenFinishedMeetingNoteTest, postsEvenWithoutAWindow) {
  testing::XvfbSession::ensure();
  ManualClock clock;
  NotificationCenter center(clock);
  int posted = 0;
  center.addObserver("openMeetingNote", [&](const Notification&) { ++posted; });
  openFinishedMeetingNote(7, center);
  clock.runPending();
  EXPECT_EQ(posted, 1);
}

} // namespace
} // namespace orv
