#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "base/Clock.h"

#include <QWidget>

class QTimer;

namespace orv {

// The starting face's 100-point accent circle with a turning progress arc in its middle. It
// enters once: transparent at 80 % until `appear`, then opaque at full size with a 0.3 s
// ease-out, together with the caption under it.
class RecordingStartIndicator : public QWidget {
public:
  RecordingStartIndicator(Clock& clock, QWidget* caption, QWidget* parent = nullptr);

  void appear();
  double opacity() const;
  double scale() const { return 0.8 + 0.2 * opacity(); }

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  Clock& clock_;
  QWidget* caption_;
  AnimatedValue entrance_{0};
  QTimer* spin_;
  int angle_ = 0;
};

} // namespace orv
