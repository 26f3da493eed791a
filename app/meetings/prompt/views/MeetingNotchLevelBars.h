#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "base/Clock.h"

#include <QTimer>
#include <QWidget>

namespace orv {

// The recording indicator in the band's leading wing: a red dot and five bars that follow the
// meeting's audio level, or a simulated level in a preview. It samples the level meters at each
// redraw: every display frame, or four times a second with reduce motion. Each new indicator
// grows and fades in when first shown.
class MeetingNotchLevelBars : public QWidget {
public:
  static constexpr double dotSize = 6;
  static constexpr double gap = 6;
  static constexpr double barSpacing = 2;

  MeetingNotchLevelBars(bool simulated, Clock& clock, QWidget* parent = nullptr);

  bool simulated() const { return simulated_; }
  bool reduceMotion() const { return reduceMotion_; }
  bool shown() const { return shown_; }
  // Milliseconds between redraws.
  int redrawInterval() const { return redraws_.interval(); }
  // The five bar heights at the clock's current time.
  std::array<double, 5> barHeights() const;
  // The entrance: opacity 0 and scale 0.6 before it is shown, 1 and 1 once it has grown in.
  double appearance() const;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

private:
  bool simulated_;
  bool reduceMotion_;
  bool shown_ = false;
  Clock& clock_;
  AnimatedValue entrance_{0};
  QTimer redraws_;
};

} // namespace orv
