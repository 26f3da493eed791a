#pragma once

#include "base/Clock.h"

#include <QWidget>

#include <optional>

class QTimer;

namespace orv {

// The ring shown while a recording is transcribed: its progress is a function of the time since
// it appeared (ProgressRingCurve), not of the transcription; it holds at 92 % until told that
// the transcript is in, then runs to 100 % in 0.25 s. Repainted 60 times a second while it runs.
class TranscriptionProgressRing : public QWidget {
public:
  TranscriptionProgressRing(Clock& clock, double ringSize = 208, double lineWidth = 13,
                            QWidget* parent = nullptr);

  // The screen's `transcriptionComplete`: only a change to true while shown completes it.
  void setComplete(bool complete);
  // One timer tick: the curve at the clock's time.
  void advanceProgress();
  // The drawn fraction at the clock's time.
  double progress() const;
  bool isAnimating() const;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  Clock& clock_;
  double ringSize_;
  double lineWidth_;
  QTimer* animationTimer_;
  TimePoint startTime_;
  double progress_ = 0;
  bool complete_ = false;
  std::optional<TimePoint> completedAt_;
  double completedFrom_ = 0;
};

} // namespace orv
