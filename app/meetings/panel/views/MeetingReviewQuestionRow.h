#pragma once

#include "common/MeetingReviewQuestion.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace orv {

class MeetingReviewSegmentControl;

// One question of a review card with its Yes / No control and, for an external effect, the
// amber note that the user does that part. A faint fill while the pointer is over it.
class MeetingReviewQuestionRow : public QWidget {
public:
  MeetingReviewQuestionRow(const MeetingReviewQuestion& question, std::function<void()> onSelectYes,
                           std::function<void()> onSelectNo, QWidget* parent = nullptr);

  void setQuestion(const MeetingReviewQuestion& question);
  MeetingReviewSegmentControl* control() const { return control_; }
  bool showsExternalNote() const;
  bool isHovered() const { return hovered_; }

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

private:
  QLabel* text_;
  QWidget* note_;
  MeetingReviewSegmentControl* control_;
  bool hovered_ = false;
};

} // namespace orv
