#pragma once

#include "base/NotificationCenter.h"
#include "common/MeetingInsight.h"
#include "common/MeetingSpeaker.h"

#include <QColor>

#include <optional>
#include <string>
#include <vector>

namespace orv {

class MeetingLiveModel;

// What the actions tab shows, derived afresh from the live model: the two groups and, per
// card, its chips and evidence link.
class MeetingActionsSectionModel {
public:
  struct Groups {
    std::vector<MeetingInsight> actions;   // newest first
    std::vector<MeetingInsight> decisions; // newest first
    bool isEmpty() const { return actions.empty() && decisions.empty(); }
  };
  struct EvidenceLink {
    std::string segmentID; // the first evidence ID; the others are not shown
    std::string stamp;
    std::string label() const { return "from " + stamp; }
    std::string tooltip() const { return "Reveal transcript at " + stamp; }
  };
  enum class BorderStyle { dashedStrong, accent, hairline };

  static Groups groups(const MeetingLiveModel& model);
  // The speaker an owner text names: by ID, display name, label, then "you" for the owner.
  static std::optional<MeetingSpeaker> ownerSpeaker(const std::vector<MeetingSpeaker>& speakers,
                                                    const std::string& owner);
  // The owner chip's person colour; nothing for no matched speaker (secondary text colour).
  static std::optional<QColor> ownerColor(const MeetingLiveModel& model, const std::string& owner);
  // Owner and due chips show only when not blank (spaces and tabs trimmed).
  static bool showsTextChip(const std::optional<std::string>& text);
  static std::optional<std::string> topicTitle(const MeetingLiveModel& model,
                                               const MeetingInsight& insight);
  static std::optional<EvidenceLink> evidenceLink(const MeetingLiveModel& model,
                                                  const MeetingInsight& insight);
  static BorderStyle borderStyle(MeetingInsightStatus status);
  static bool showsConfirm(const MeetingInsight& insight) {
    return insight.status != MeetingInsightStatus::confirmed;
  }
  // Calls the model's reveal and then posts "MeetingRevealSegment" for the transcript tab.
  static void reveal(const MeetingLiveModel& model, const std::string& segmentID,
                     NotificationCenter& center = NotificationCenter::defaultCenter());
};

} // namespace orv
