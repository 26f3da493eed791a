#pragma once

#include "base/Clock.h"
#include "base/ObservedCallback.h"
#include "base/ObservedValue.h"
#include "common/MeetingAgentJob.h"
#include "common/MeetingAnswer.h"
#include "common/MeetingBackendStatus.h"
#include "common/MeetingCalendarContext.h"
#include "common/MeetingInsight.h"
#include "common/MeetingReviewCard.h"
#include "common/MeetingSessionPhase.h"
#include "common/MeetingSpeaker.h"
#include "common/MeetingTopic.h"
#include "common/MeetingTranscriptSegment.h"

#include <QImage>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The observable state of one meeting session: what the live panel and the review show, kept up
// to date by the session engine. Main thread only. Each property announces its own `changed`
// signal: values only when the assigned value differs (lists element by element, avatars by image
// identity, the progress by ==, so NaN always counts as a change); callbacks on every assignment.
class MeetingLiveModel {
public:
  using Avatars = std::map<std::string, std::shared_ptr<const QImage>>;

  ObservedValue<std::string> sessionID;
  ObservedValue<MeetingSessionPhase> phase{MeetingSessionPhase::preparing};
  ObservedValue<std::optional<WallTime>> startedAt;
  ObservedValue<std::optional<std::string>> title;
  ObservedValue<MeetingBackendStatus> backendStatus{MeetingBackendStatus::live};
  ObservedValue<std::optional<MeetingCalendarContext>> calendar;
  ObservedValue<std::vector<MeetingSpeaker>> speakers;
  ObservedValue<std::vector<MeetingTranscriptSegment>> segments;
  ObservedValue<std::vector<MeetingTopic>> topics;     // merged topics included
  ObservedValue<std::vector<MeetingInsight>> insights; // withdrawn insights included
  ObservedValue<std::vector<MeetingReviewCard>> reviewCards;
  ObservedValue<std::vector<MeetingAgentJob>> jobs;
  ObservedValue<std::optional<std::string>> currentSpeakerID;
  ObservedValue<Avatars> avatars;                           // speaker ID to picture
  ObservedValue<double> finalisingProgress{0.0};            // 0 to 1
  ObservedValue<std::optional<std::string>> finalisingStep; // the step under way, as shown

  ObservedCallback<void(const std::string& speakerID, const std::string& name)> onRenameSpeaker;
  ObservedCallback<void(const std::string& insightID)> onConfirmInsight;
  ObservedCallback<void(const std::string& insightID)> onDismissInsight;
  ObservedCallback<void(const std::string& insightID, const std::string& text)> onEditInsight;
  ObservedCallback<void(const std::string& cardID, const std::string& questionID, MeetingAnswer)>
      onAnswer;
  ObservedCallback<void(const std::string& cardID, const std::string& repoPath)> onChooseRepo;
  ObservedCallback<void()> onSubmitReview;
  ObservedCallback<void(const std::string& jobID)> onCancelJob;
  ObservedCallback<void()> onStopMeeting;
  ObservedCallback<void()> onClosePanel;
  ObservedCallback<void(const std::string& segmentID)> onRevealSegment;

  MeetingLiveModel() = default;
  MeetingLiveModel(const MeetingLiveModel&) = delete;
  MeetingLiveModel& operator=(const MeetingLiveModel&) = delete;

  // The first speaker with that ID; nothing for no ID or an unknown one.
  std::optional<MeetingSpeaker> speaker(const std::optional<std::string>& id) const;
  std::optional<MeetingTranscriptSegment> segment(const std::string& id) const;
  // The surviving topic an ID now stands for, following merges; nothing when the chain breaks,
  // loops or needs more than seven links.
  std::optional<MeetingTopic> canonicalTopic(const std::optional<std::string>& id) const;
  // Topics not merged into another, most recently discussed first (no episodes counts as 0).
  std::vector<MeetingTopic> activeTopics() const;
  // Insights not withdrawn, newest first.
  std::vector<MeetingInsight> activeInsights() const;
  // Whole milliseconds from startedAt to `date`; 0 before the start or without one.
  int64_t elapsedMs(WallTime date) const;
};

} // namespace orv
