#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "base/Clock.h"

#include <QTimer>
#include <QWidget>

namespace orv {

// The saving indicator: three lines that write themselves and fade on a two-second cycle, or a
// check mark once finished. It repaints at most 30 times a second, and only while it is on
// screen, not finished and motion is allowed; with reduce motion it draws three still lines.
class MeetingSaveAnimation : public QWidget {
public:
  MeetingSaveAnimation(bool finished, double size, Clock& clock, QWidget* parent = nullptr);

  void setFinished(bool finished);
  bool finished() const { return finished_; }
  // Multiplies everything it draws (the host's fades).
  void setOpacity(double opacity);
  bool isTicking() const { return timer_.isActive(); }

  // The cycle position (0 to 1) at a wall-clock time: the fraction of the seconds since
  // 1 January 2001, 00:00 UTC, over two.
  static double cyclePosition(WallTime now);
  // Line i's length factor (0.4 to 1) and opacity at cycle position p.
  struct Line {
    double scale;
    double opacity;
  };
  static Line line(int index, double p);
  // Draws the three lines in `box` at cycle position `p`; `still` draws them at full length.
  static void paintLines(QPainter& painter, const QRectF& box, double p, bool still,
                         double opacity);

protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

private:
  void updateTicking();

  bool finished_;
  double size_;
  double opacity_ = 1;
  Clock& clock_;
  AnimatedValue check_; // 1 when the check mark shows
  QTimer timer_;
};

} // namespace orv
