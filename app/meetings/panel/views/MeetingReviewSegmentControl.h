#pragma once

#include "common/MeetingReviewQuestion.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace orv {

// The Yes / No pills of a review question, styled by its answer. Yes is disabled, dimmed and
// inert for a question about an external effect; No always works. Pressing the selected answer
// again reports it again.
class MeetingReviewSegmentControl : public QWidget {
public:
  MeetingReviewSegmentControl(const MeetingReviewQuestion& question,
                              std::function<void()> onSelectYes, std::function<void()> onSelectNo,
                              QWidget* parent = nullptr);

  void setQuestion(const MeetingReviewQuestion& question);
  QPushButton* yesButton() const { return yes_; }
  QPushButton* noButton() const { return no_; }

private:
  void restyle();

  MeetingReviewQuestion question_;
  std::function<void()> onSelectYes_, onSelectNo_;
  QPushButton* yes_;
  QPushButton* no_;
};

} // namespace orv
