#pragma once

#include "app/meetings/panel/MeetingModelWatch.h"
#include "app/meetings/panel/MeetingTopicsSectionModel.h"
#include "app/meetings/panel/views/MeetingKeyedCards.h"
#include "app/meetings/panel/views/MeetingTopicCardView.h"
#include "base/Clock.h"

#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class MeetingLiveModel;

// The topics tab: one card per topic not merged away, the most recently discussed first, the
// top one marked live while recording. A card's header expands it to its last three lines;
// a line or "Jump to transcript" asks the model to reveal that line.
class MeetingTopicsSection : public QWidget {
public:
  MeetingTopicsSection(std::shared_ptr<MeetingLiveModel> model, Clock& clock,
                       QWidget* parent = nullptr);
  ~MeetingTopicsSection() override;

  bool showsEmptyState() const;
  std::vector<std::string> topicIDs() const { return cards_.order(); }
  MeetingTopicCardView* card(const std::string& topicID) const;
  void toggleExpand(const std::string& topicID);
  const MeetingTopicsSectionModel& state() const { return state_; }

private:
  void refresh();

  std::shared_ptr<MeetingLiveModel> model_;
  Clock& clock_;
  MeetingTopicsSectionModel state_;
  QWidget* empty_;
  QScrollArea* scroll_;
  QVBoxLayout* layout_;
  MeetingKeyedCards<MeetingTopicCardView> cards_;
  MeetingModelWatch watch_;
};

} // namespace orv
