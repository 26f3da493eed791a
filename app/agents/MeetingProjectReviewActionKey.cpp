/*
 * Holds one process-wide action in a function-local static, which the getter copies out and the
 * setter replaces, so the latest call of the setter wins.
 */
#include "app/agents/MeetingProjectReviewActionKey.h"

namespace orv {

namespace {

MeetingProjectReviewActionKey::Value& publishedReviewAction() {
  static MeetingProjectReviewActionKey::Value action;
  return action;
}

} // namespace

MeetingProjectReviewActionKey::Value MeetingProjectReviewActionKey::meetingProjectReviewAction() {
  return publishedReviewAction();
}

void MeetingProjectReviewActionKey::setMeetingProjectReviewAction(Value action) {
  publishedReviewAction() = std::move(action);
}

} // namespace orv
