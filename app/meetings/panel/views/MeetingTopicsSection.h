#pragma once

#include "app/meetings/panel/MeetingTopicsSectionModel.h"
#include "base/Clock.h"
#include "base/Signal.h"

#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class MeetingLiveModel;
class MeetingTopicCardView;

// The topics tab: one card per topic not merged away, the most recently discussed first, the
// top one marked live while recording. A card's header expands it to its last three lines;
// a line or "Jump to transcript" asks the model to reveal that line.
class MeetingTopicsSection : public QWidget {
public:
  MeetingTopicsSection(std::shared_ptr<MeetingLiveModel> model, Clock& clock,
                       QWidget* parent = nullptr);
  ~MeetingTopicsSection() override;

  bool showsEmptyState() const;
  std::vector<std::string> topicIDs() const { return order_; }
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
  QVBoxLayout* cards_;
  std::map<std::string, MeetingTopicCardView*> cardsByID_;
  std::vector<std::string> order_;
  bool firstShown_ = false;
  std::vector<std::pair<Signal<>*, Signal<>::Connection>> connections_;
};

} // namespace orv
