#pragma once

#include "base/Clock.h"

#include <QTimer>
#include <QWidget>

namespace orv {

// The live topic's accent dot (6 pt): it swells from 0.8 to 1.2 and brightens from 0.4 to 1
// over 0.8 s, ease-in-out, and back, for as long as it is shown. Still at full size and opacity
// with reduce motion or when the application runs with "--ui-snapshot".
class MeetingPulsingDot : public QWidget {
public:
  static constexpr double diameter = 6;
  static constexpr double halfPeriod = 0.8;

  MeetingPulsingDot(Clock& clock, QWidget* parent = nullptr);

  bool isStill() const { return still_; }
  double scale() const;
  double opacity() const;
  bool isTicking() const { return frames_.isActive(); }

protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

private:
  double phase() const; // 0 small and faint, 1 large and bright

  Clock& clock_;
  TimePoint start_;
  bool still_;
  QTimer frames_;
};

} // namespace orv
