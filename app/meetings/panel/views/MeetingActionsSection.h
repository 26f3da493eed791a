#pragma once

#include "app/meetings/panel/MeetingModelWatch.h"
#include "app/meetings/panel/views/MeetingActionCardView.h"
#include "app/meetings/panel/views/MeetingKeyedCards.h"
#include "base/Clock.h"
#include "base/NotificationCenter.h"

#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace orv {

class MeetingLiveModel;

// The actions tab: the actions and the decisions found so far, each group newest first, as
// cards the user can confirm, edit or dismiss, with a link to the line that supports them.
// Cards are kept by insight ID, so hover and edit mode survive model updates.
class MeetingActionsSection : public QWidget {
public:
  MeetingActionsSection(std::shared_ptr<MeetingLiveModel> model, Clock& clock,
                        NotificationCenter& center = NotificationCenter::defaultCenter(),
                        QWidget* parent = nullptr);
  ~MeetingActionsSection() override;

  bool showsEmptyState() const;
  // The headers and card IDs in order, e.g. "ACTIONS", "a2", "a1", "DECISIONS", "d1".
  std::vector<std::string> shownOrder() const { return order_; }
  MeetingActionCardView* card(const std::string& insightID) const;

private:
  void refresh();
  void relayout(const std::vector<MeetingActionCardView*>& cards,
                const std::vector<std::string>& order);

  std::shared_ptr<MeetingLiveModel> model_;
  Clock& clock_;
  NotificationCenter& center_;
  QWidget* empty_;
  QVBoxLayout* groups_;
  MeetingKeyedCards<MeetingActionCardView> cards_;
  std::vector<std::string> order_;
  MeetingModelWatch watch_;
};

} // namespace orv
