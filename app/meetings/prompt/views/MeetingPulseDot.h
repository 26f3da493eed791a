#pragma once

#include "base/Clock.h"

#include <QTimer>
#include <QWidget>

namespace orv {

// The accent dot that pulses beside "Record?" (period 2.6 s), still at full opacity with reduce
// motion or when the application was started with "--ui-snapshot". Hidden from accessibility.
class MeetingPulseDot : public QWidget {
public:
  MeetingPulseDot(double size, Clock& clock, QWidget* parent = nullptr);

  bool isStill() const { return still_; }
  double opacity() const;
  bool isTicking() const { return frames_.isActive(); }

  // Whether the process was started with "--ui-snapshot"; tests may say so instead.
  static bool uiSnapshot();
  static void setUiSnapshot(bool snapshot);

protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

private:
  double size_;
  Clock& clock_;
  TimePoint start_;
  bool still_;
  QTimer frames_;
};

} // namespace orv
