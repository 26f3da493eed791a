#pragma once

#include "app/notes/recording/VoiceWaveformBars.h"
#include "base/Clock.h"

#include <QWidget>

#include <functional>

class QTimer;

namespace orv {

// The recording's voice waveform: a row of bars that follow the microphone level, weighted to
// the middle, with a glow behind them that swells with the voice and a slow idle motion in
// silence. Updated 60 times a second while shown.
class MacVoiceWaveformView : public QWidget {
public:
  struct Metrics {
    int barCount = 24;
    double barWidth = 4;
    double barSpacing = 3.5;
    double maxBarHeight = 180;
    double minBarHeight = 8;
  };

  // `audioLevel` is read on each update; the idle motion runs on `clock`'s time.
  MacVoiceWaveformView(std::function<float()> audioLevel, Clock& clock, Metrics metrics,
                       QWidget* parent = nullptr);

  void updateBars();
  const VoiceWaveformBars& bars() const { return bars_; }
  bool isUpdating() const;
  // Whether a bar, or the glow while it shows, is drawn at `point`.
  bool drawsAt(QPointF point) const;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QRectF barRect(size_t i) const;

  std::function<float()> audioLevel_;
  Clock& clock_;
  Metrics metrics_;
  VoiceWaveformBars bars_;
  QTimer* updateTimer_;
};

} // namespace orv
