#pragma once

#include <functional>

namespace orv {

// The focused value through which the application menu's "Review project prompts…" reaches the
// note shown in the focused window: that note's detail view publishes the action that presents
// its agent handoff sheet, and withdraws it when it goes. Main thread only.
struct MeetingProjectReviewActionKey {
  using Value = std::function<void()>;
  // The published action; empty while no focused view publishes one.
  static Value meetingProjectReviewAction();
  // Publishes `action` (an empty one withdraws it).
  static void setMeetingProjectReviewAction(Value action);
};

} // namespace orv
