#pragma once

#include "app/dictation/take/MiniWaveformLevels.h"
#include "app/dictation/take/MiniWaveformMetrics.h"

#include <QRectF>

class QPainter;

namespace orv {

// The pill's level wave: the level meter with a swaying level (30 frames a second at most)
// while animated, a steady 0.5 when not, scaled by `scale` with the layout keeping the scaled
// size. The meter's bar heights (its own smoothing) are the owner's `levels`.
struct OnbWave {
  static constexpr double interval = 1.0 / 30;

  MiniWaveformMetrics metrics;
  double scale = 1;
  bool animated = true;

  static float level(double t, bool animated);
  QSizeF naturalSize() const;
  QSizeF size() const { return naturalSize() * scale; }
  // The meter settled at a level, as a still wave shows it.
  static MiniWaveformLevels settled(double level, int barCount);
  // Drawn at the leading edge of `frame` (or centred on it when `centred`), vertically centred.
  void paint(QPainter& painter, const QRectF& frame, const MiniWaveformLevels& levels,
             bool centred = false) const;
};

} // namespace orv
