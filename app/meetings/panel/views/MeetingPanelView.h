#pragma once

#include "app/meetings/panel/MeetingModelWatch.h"
#include "app/meetings/panel/MeetingPanelHeader.h"
#include "app/meetings/panel/MeetingPanelViewTab.h"
#include "base/Clock.h"
#include "base/Executor.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace orv {

class MeetingAnalysisStepsView;
class MeetingLiveModel;
class MeetingReviewView;
class NotificationCenter;
class Pasteboard;
class SettingsStore;

// The live meeting panel's root: a header (title, running time, backend status, Stop while
// recording, Close), a hairline and the content the meeting's phase calls for: the four tabs,
// the analysis steps, the review, or a short card when the meeting stopped unexpectedly.
// Ctrl+1..4 pick a tab while the tabs show; the choice is kept under
// "MeetingPanelView.selectedTab". Only the running time is redrawn by a timer, once a second.
class MeetingPanelView : public QWidget {
public:
  struct Services {
    Clock& clock;
    Executor& main;
    Pasteboard& pasteboard;
    NotificationCenter& notifications;
    SettingsStore* settings = nullptr; // none: the tab choice is not kept
  };

  MeetingPanelView(std::shared_ptr<MeetingLiveModel> model, Services services,
                   QWidget* parent = nullptr);
  ~MeetingPanelView() override;

  MeetingPanelViewTab selectedTab() const { return selectedTab_; }
  void selectTab(MeetingPanelViewTab tab);
  // Ctrl plus the digit of a tab's position; true when it picked a tab (only while tabs show).
  bool handleShortcut(int digit);
  // Redraws the running time from the clock's current date.
  void tick();
  // Picks the transcript tab, scrolls the segment into view and flashes it. Over the review the
  // tabs show until "Back to review"; nothing while the meeting is analysed or stopped.
  void revealSegment(const std::string& segmentID);
  bool showsTabsOverReview() const { return tabsOverReview_; }
  QPushButton* backToReviewButton() const { return backToReview_; }

  MeetingPanelHeader::Content content() const { return content_; }
  QString titleText() const;
  QString runningTimeText() const;
  QString badgeText() const;
  bool showsRecordDot() const;
  bool showsStop() const;
  QPushButton* stopButton() const { return stop_; }
  QPushButton* closeButton() const { return close_; }
  QPushButton* tabButton(MeetingPanelViewTab tab) const { return tabButtons_[size_t(tab)]; }
  QString actionsCount() const; // empty when the Actions tab shows no count
  QWidget* section() const { return section_; }
  MeetingReviewView* review() const { return review_; }
  MeetingAnalysisStepsView* analysisSteps() const { return steps_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

private:
  QWidget* buildHeader();
  QWidget* buildTabs();
  QWidget* buildAnalysing();
  QWidget* buildStopped();
  void refreshHeader();
  void refreshContent();
  void refreshTabBar();
  void makeSection();
  bool showsTabs() const {
    return content_ == MeetingPanelHeader::Content::tabs || tabsOverReview_;
  }
  void backToReview();

  std::shared_ptr<MeetingLiveModel> model_;
  Services services_;
  MeetingPanelViewTab selectedTab_;
  MeetingPanelHeader::Content content_ = MeetingPanelHeader::Content::tabs;
  bool contentShown_ = false;
  bool tabsOverReview_ = false; // a reveal from the review shows the transcript

  QWidget* recordDot_;
  QLabel* title_;
  QLabel* time_;
  QWidget* badgeDot_;
  QLabel* badge_;
  QPushButton* stop_;
  QPushButton* close_;
  QStackedLayout* stack_;
  QWidget* tabsPage_;
  QWidget* sectionHolder_;
  QPushButton* backToReview_;
  QWidget* section_ = nullptr;
  std::array<QPushButton*, 4> tabButtons_{};
  QWidget* analysingPage_;
  MeetingAnalysisStepsView* steps_ = nullptr;
  MeetingReviewView* review_ = nullptr;
  QWidget* stoppedPage_;
  QWidget* stoppedCard_;
  QTimer tick_;
  MeetingModelWatch watch_;
};

} // namespace orv
