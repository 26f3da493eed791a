#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/dictation/take/MiniWaveformLevels.h"

#include <QWidget>

class QTimer;

namespace orv {

// A still-standing picture of the notch pill drawn from plain values (notch size, level, phase,
// expanded, transcript, elapsed time), with its own appear, expand and phase animations. It
// takes no clicks and is hidden from accessibility. Its size is (nW + 192) x (nH + 80).
class NotchIslandReplica : public QWidget {
  Q_OBJECT
public:
  enum class Phase { hidden, recording, processing, done };

  NotchIslandReplica(double notchWidth, double height, Clock& clock, QWidget* parent = nullptr);

  void setLevel(float level);
  void setPhase(Phase phase);
  void setExpanded(bool expanded);
  void setTranscript(const QString& transcript);
  void setElapsed(double seconds);
  // Ends the animations at their targets (for still pictures).
  void settle();

  bool isShownPhase() const { return phase_ != Phase::hidden; }
  bool isOpen() const { return expanded_ && isShownPhase(); }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void retarget();

  double notchWidth_, height_;
  Clock& clock_;
  float level_ = 0;
  Phase phase_ = Phase::hidden;
  bool expanded_ = false;
  QString transcript_;
  double elapsed_ = 0;
  AnimatedValue shown_{0}, open_{0};
  MiniWaveformLevels levels_;
  TimePoint processingSince_{};
  QTimer* frames_;
};

} // namespace orv
