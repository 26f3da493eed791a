#pragma once

#include "common/MeetingSpeaker.h"
#include "common/MeetingTranscriptSegment.h"

#include <QAbstractButton>

#include <optional>

namespace orv {

// One transcript line behind a review card: the speaker's dot and name, the time, the text on
// one line, and an arrow that shows on hover. A click reveals the line in the transcript.
class MeetingReviewEvidenceRow : public QAbstractButton {
public:
  MeetingReviewEvidenceRow(const MeetingTranscriptSegment& segment,
                           const std::optional<MeetingSpeaker>& speaker, QWidget* parent = nullptr);

  QString speakerName() const { return speakerName_; }
  QString timeText() const { return time_; }
  QColor dotColor() const { return dot_; }
  const MeetingTranscriptSegment& segment() const { return segment_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

private:
  MeetingTranscriptSegment segment_;
  QString speakerName_;
  QString time_;
  QColor dot_;
  bool hovered_ = false;
};

} // namespace orv
