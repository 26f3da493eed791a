/*
 * Checks the order of the start refusals and the route from posted notifications to the handoff. A
 * fixture stands in for the environment with plain flags and records messages and abandoned stops.
 * Delivery goes through a manual clock, so a post needs runPending() before its effect can be
 * checked.
 */
#include "app/shell/hotkeys/MeetingHandoff.h"
#include "base/ManualClock.h"
#include "base/NotificationCenter.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// The callbacks capture this, so a fixture must stay where it was built. The handoff is declared
// last because its callbacks use the fields above.
struct Handoff {
  bool capturing = false, recording = false, token = false;
  std::vector<std::string> shown;
  int abandoned = 0;
  MeetingHandoff handoff{
      {[this] { return capturing; }, [this] { return recording; }, [this] { return token; },
       [this](const std::string& t, const std::string& d) { shown.push_back(t + " | " + d); },
       [this] { ++abandoned; }}};
};

TEST(MeetingHandoff, StartRefusalsInOrder) {
  const std::string busyText =
      "Finish your voice note first | Stop dictation, then choose Recording \u2192 Record Meeting.";
  const std::string unavailable =
      "Meeting recording is not available | Meeting transcripts are made on this Mac, which needs "
      "macOS 26 on Apple silicon.";
  const std::string setup = "Meeting recording needs setup | Sign in and check Recording \u2192 "
                            "Google Meet Setup before recording.";
  struct Row {
    const char* name;
    bool capturing, inProgress, recording, token;
    std::vector<std::string> shown;
  };
  // Rows leave later conditions true where an earlier one has to win: the first sets all four
  // flags and still expects no message.
  const std::vector<Row> rows = {
      {"capturing: silent", true, true, true, true, {}},
      {"finishing a meeting: silent", false, true, true, true, {}},
      {"dictation records, signed in", false, false, true, true, {busyText}},
      {"dictation records, signed out", false, false, true, false, {busyText}},
      {"token stored", false, false, false, true, {unavailable}},
      {"no token", false, false, false, false, {setup}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Handoff h;
    h.capturing = r.capturing;
    h.handoff.meetingOperationInProgress = r.inProgress;
    h.recording = r.recording;
    h.token = r.token;
    EXPECT_FALSE(h.handoff.startMeetingRecording());
    EXPECT_EQ(h.shown, r.shown);
  }
}

TEST(MeetingHandoff, NotificationsReachTheRequests) {
  ManualClock clock;
  NotificationCenter center(clock);
  // Declared after the centre, so it is destroyed first and can still remove its observers.
  Handoff h;
  h.handoff.observeMeetingNotifications(center);
  center.post("startMeeting");
  center.post("stopMeeting");
  clock.runPending();
  // With all flags false, the start shows the setup message and the stop counts as abandoned.
  EXPECT_EQ(h.shown.size(), 1u);
  EXPECT_EQ(h.abandoned, 1);
  // A stop while a meeting is being finished is ignored.
  h.handoff.meetingOperationInProgress = true;
  center.post("stopMeeting");
  clock.runPending();
  EXPECT_EQ(h.abandoned, 1);
  h.handoff.removeObservers();
  center.post("startMeeting");
  clock.runPending();
  // Still one message: the start posted after removal reached nobody.
  EXPECT_EQ(h.shown.size(), 1u);
}

} // namespace
} // namespace orv
