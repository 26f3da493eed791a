#pragma once

#include "app/meetings/panel/MeetingModelWatch.h"
#include "app/meetings/panel/MeetingReview.h"
#include "app/meetings/panel/views/MeetingClaudePromptRow.h"
#include "app/meetings/panel/views/MeetingKeyedCards.h"
#include "app/meetings/panel/views/MeetingReviewCardRow.h"
#include "app/meetings/panel/views/MeetingReviewJobRow.h"
#include "base/Clock.h"
#include "base/Executor.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace orv {

class MeetingLiveModel;
class Pasteboard;

// The review after a meeting: the cards to approve with their repository choices, the prompts
// they make, and the footer that sends them to Claude Code or skips and keeps only the notes;
// once jobs run, the jobs with their progress; with nothing to review, a short note. It derives
// everything from the live model on each change (coalesced into one redraw per turn of the
// event loop, so a row's own click never deletes it) and keeps rows by ID.
class MeetingReviewView : public QWidget {
public:
  MeetingReviewView(std::shared_ptr<MeetingLiveModel> model, Pasteboard& pasteboard, Clock& clock,
                    Executor& main, QWidget* parent = nullptr);
  ~MeetingReviewView() override;

  // Redraws now; changes of the model call this on the next turn of the event loop.
  void refresh();

  MeetingReview::Screen screen() const { return screen_; }
  bool canSend() const;
  QString sendTitle() const;
  QPushButton* sendButton() const { return send_; }
  QPushButton* skipButton() const { return skip_; }
  bool showsFooter() const;
  bool showsPrompts() const;
  QString jobsHeading() const;
  QString jobsSubtitle() const;
  bool showsNoJobs() const;
  std::vector<std::string> cardIDs() const { return cards_.order(); }
  std::vector<std::string> promptIDs() const { return prompts_.order(); }
  std::vector<std::string> jobIDs() const { return jobs_.order(); }
  MeetingReviewCardRow* cardRow(const std::string& id) const { return cards_.find(id); }
  MeetingClaudePromptRow* promptRow(const std::string& id) const { return prompts_.find(id); }
  MeetingReviewJobRow* jobRow(const std::string& id) const { return jobs_.find(id); }

protected:
  void showEvent(QShowEvent*) override;

private:
  QWidget* buildReview();
  QWidget* buildJobs();
  QWidget* buildNothing();
  void scheduleRefresh();
  void refreshReview();
  void refreshJobs();

  std::shared_ptr<MeetingLiveModel> model_;
  Pasteboard& pasteboard_;
  Clock& clock_;
  Executor& main_;
  MeetingReview::Screen screen_ = MeetingReview::Screen::nothingToReview;
  bool cardContextChanged_ = true; // segments, speakers or topics changed since the last redraw
  bool refreshQueued_ = false;
  bool hasAppeared_ = false;

  QStackedLayout* stack_;
  QWidget* reviewPage_;
  QWidget* jobsPage_;
  QWidget* nothingPage_;
  QVBoxLayout* cardLayout_;
  QWidget* promptSection_;
  QVBoxLayout* promptLayout_;
  QPushButton* send_;
  QPushButton* skip_;
  QLabel* jobsSubtitle_;
  QLabel* jobsHeading_;
  QVBoxLayout* jobLayout_;
  QWidget* noJobs_;
  MeetingKeyedCards<MeetingReviewCardRow> cards_;
  MeetingKeyedCards<MeetingClaudePromptRow> prompts_;
  MeetingKeyedCards<MeetingReviewJobRow> jobs_;
  MeetingModelWatch watch_;
  std::shared_ptr<MeetingReviewView*> self_;
};

} // namespace orv
