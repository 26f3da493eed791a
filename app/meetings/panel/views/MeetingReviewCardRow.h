#pragma once

#include "app/meetings/panel/views/MeetingPanelCard.h"
#include "common/MeetingReviewCard.h"

#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QVBoxLayout;

namespace orv {

class MeetingLiveModel;
class MeetingRepoMenuButton;
class MeetingReviewEvidenceRow;
class MeetingReviewQuestionRow;

// One coding task the meeting proposed: project and topic, the task, the repository menu
// ("Choose a repo", the candidates, "Skip this one"), the transcript lines behind it and its
// questions. Every choice goes to the live model; the row shows it once the model has it.
class MeetingReviewCardRow : public MeetingPanelCard {
public:
  MeetingReviewCardRow(const MeetingReviewCard& card, std::shared_ptr<MeetingLiveModel> model,
                       Clock& clock, QWidget* parent = nullptr);

  // Redraws from the card and the model's segments, speakers and topics.
  void setCard(const MeetingReviewCard& card);
  const MeetingReviewCard& card() const { return card_; }

  QString headerText() const; // the upper-case project label
  QString topicText() const;  // empty when no title is shown
  QString repoMenuTitle() const;
  QColor repoMenuTitleColor() const;
  QMenu* repoMenu() const { return menu_; }
  MeetingRepoMenuButton* repoMenuButton() const { return menuButton_; }
  std::vector<MeetingReviewEvidenceRow*> evidenceRows() const;
  std::vector<MeetingReviewQuestionRow*> questionRows() const;

private:
  void fill();
  void fillMenu();

  MeetingReviewCard card_;
  std::shared_ptr<MeetingLiveModel> model_;
  QLabel* project_;
  QLabel* dot_;
  QLabel* topic_;
  QLabel* task_;
  MeetingRepoMenuButton* menuButton_;
  QLabel* menuTitle_;
  QMenu* menu_;
  QWidget* evidence_;
  QVBoxLayout* evidenceLayout_;
  QWidget* questions_;
  QVBoxLayout* questionLayout_;
};

} // namespace orv
