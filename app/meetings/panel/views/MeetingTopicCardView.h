#pragma once

#include "app/meetings/panel/views/MeetingPanelCard.h"
#include "common/MeetingTopic.h"

#include <functional>

class QVBoxLayout;

namespace orv {

class MeetingLiveModel;

// One topic of the topics tab: title row (with the pulsing dot when live), the returns row of
// episode chips, up to three summary lines and the counts; expanded, the last three lines with
// their speakers and "Jump to transcript".
class MeetingTopicCardView : public MeetingPanelCard {
public:
  MeetingTopicCardView(MeetingLiveModel& model, Clock& clock, QWidget* parent = nullptr);

  void show(const MeetingTopic& topic, bool isLiveActive, bool isExpanded);
  std::function<void()> onToggleExpand;

  bool isLiveActive() const { return live_; }
  bool isExpanded() const { return expanded_; }
  // The texts shown, in order, for tests and checks.
  QStringList texts() const;
  // Clicks a line of the excerpt (by segment ID) or the jump button, as the user would.
  bool clickExcerptLine(const std::string& segmentID);
  bool clickJump();

private:
  MeetingLiveModel& model_;
  QVBoxLayout* column_;
  MeetingTopic topic_;
  std::string shown_; // what else it shows, to skip rebuilding an unchanged card
  bool live_ = false;
  bool expanded_ = false;
};

} // namespace orv
