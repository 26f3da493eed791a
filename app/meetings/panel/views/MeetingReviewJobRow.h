#pragma once

#include "app/meetings/panel/views/MeetingPanelCard.h"
#include "common/MeetingAgentJob.h"

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orv {

class MeetingSymbolView;

// One coding-agent job: its repository, status badge and, while it can still stop, Cancel;
// then its branch, last progress line, result and blockers. A new state of the same job
// updates the row in place.
class MeetingReviewJobRow : public MeetingPanelCard {
public:
  MeetingReviewJobRow(const MeetingAgentJob& job, std::function<void()> onCancel, Clock& clock,
                      QWidget* parent = nullptr);

  void setJob(const MeetingAgentJob& job);
  const MeetingAgentJob& job() const { return job_; }

  // What the row shows, for tests and the accessibility tree.
  QString repoName() const;
  QString statusText() const;
  bool showsSpinner() const { return !spinner_->isHidden(); }
  bool showsCancel() const;
  QPushButton* cancelButton() const { return cancel_; }
  QString branchText() const;   // empty when hidden
  QString progressText() const; // empty when hidden
  QString resultText() const;   // empty when hidden
  QStringList blockerTexts() const;

private:
  void fill();

  MeetingAgentJob job_;
  std::function<void()> onCancel_;
  QLabel* name_;
  QWidget* badge_;
  MeetingSymbolView* badgeSymbol_;
  QWidget* spinner_;
  QLabel* badgeText_;
  QPushButton* cancel_;
  QWidget* branchRow_;
  QLabel* branch_;
  QLabel* progress_;
  QWidget* result_;
  QLabel* resultText_;
  QWidget* blockers_;
  QVBoxLayout* blockerLayout_;
  std::vector<std::string> shownBlockers_;
};

} // namespace orv
