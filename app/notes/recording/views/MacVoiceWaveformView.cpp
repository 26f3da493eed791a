/*
 * Draws a centred row of level bars and, while the bar model shows it, an elliptical glow behind
 * them. A timer running between show and hide feeds the audio level and clock time into the model
 * and asks for a repaint, which reads the model back. The hit test shares the bar geometry with
 * painting but repeats the glow's radii, so those must change in both places.
 */
#include "app/notes/recording/views/MacVoiceWaveformView.h"

#include "app/notes/recording/views/RecordingPalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>

namespace orv {

MacVoiceWaveformView::MacVoiceWaveformView(std::function<float()> audioLevel, Clock& clock,
                                           Metrics metrics, QWidget* parent)
    : QWidget(parent), audioLevel_(std::move(audioLevel)), clock_(clock), metrics_(metrics),
      bars_(metrics.barCount), updateTimer_(new QTimer(this)) {
  // Integer division makes this 16 ms, about 62 ticks a second.
  updateTimer_->setInterval(1000 / 60);
  updateTimer_->setTimerType(Qt::PreciseTimer);
  connect(updateTimer_, &QTimer::timeout, this, [this] { updateBars(); });
  setMinimumHeight(160);
}

void MacVoiceWaveformView::showEvent(QShowEvent*) {
  updateTimer_->start();
}

void MacVoiceWaveformView::hideEvent(QHideEvent*) {
  updateTimer_->stop();
}

bool MacVoiceWaveformView::isUpdating() const {
  return updateTimer_->isActive();
}

void MacVoiceWaveformView::updateBars() {
  // An empty function counts as silence.
  const double level = audioLevel_ ? double(audioLevel_()) : 0.0;
  Clock& clock = clock_;
  bars_.update(level, [&clock] { return toSeconds(clock.now().time_since_epoch()); });
  update();
}

void MacVoiceWaveformView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor accent = RecordingPalette::resolve(RecordingPalette::accent, *this);
  const QPointF centre = QRectF(rect()).center();
  if (bars_.glowVisible()) {
    // Wider and taller than the view; drawn unclipped by the parent's area around it.
    QColor inner = accent;
    inner.setAlphaF(float(bars_.pulseGlow() * 0.15));
    QColor outer = accent;
    outer.setAlphaF(0);
    QRadialGradient glow(centre, 160);
    glow.setColorAt(20.0 / 160, inner);
    glow.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, 160, 100);
  }
  const auto& levels = bars_.barLevels();
  for (size_t i = 0; i < levels.size(); ++i) {
    const QRectF bar = barRect(i);
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setColorAt(0, accent);
    QColor bottom = accent;
    // Level 0 gives alpha 0.6, level 0.5 gives 0.8 and level 1 gives 1, so levels must stay within
    // 0 to 1.
    bottom.setAlphaF(float(0.6 + 0.4 * levels[i]));
    fill.setColorAt(1, bottom);
    QPainterPath capsule;
    capsule.addRoundedRect(bar, metrics_.barWidth / 2, metrics_.barWidth / 2);
    p.fillPath(capsule, fill);
  }
}

// With 24 bars of width 4 and gaps of 3.5 the row is 24 * 4 + 23 * 3.5 = 176.5 wide, so bar 0
// starts 88.25 left of the centre and the bars follow 7.5 apart. The test on count keeps the
// unsigned count - 1 from wrapping when there are no bars.
QRectF MacVoiceWaveformView::barRect(size_t i) const {
  const size_t count = bars_.barLevels().size();
  const double total =
      double(count) * metrics_.barWidth + double(count ? count - 1 : 0) * metrics_.barSpacing;
  const QPointF centre = QRectF(rect()).center();
  const double x = centre.x() - total / 2 + double(i) * (metrics_.barWidth + metrics_.barSpacing);
  const double h = bars_.barHeight(i, metrics_.maxBarHeight, metrics_.minBarHeight);
  return QRectF(x, centre.y() - h / 2, metrics_.barWidth, h);
}

bool MacVoiceWaveformView::drawsAt(QPointF point) const {
  if (bars_.glowVisible()) {
    const QPointF d = point - QRectF(rect()).center();
    // The painted ellipse's equation: an offset of (80, 50) gives 0.5 and hits, (150, 50) gives
    // about 1.13 and misses.
    if ((d.x() * d.x()) / (160.0 * 160.0) + (d.y() * d.y()) / (100.0 * 100.0) <= 1)
      return true;
  }
  for (size_t i = 0; i < bars_.barLevels().size(); ++i)
    if (barRect(i).contains(point))
      return true;
  return false;
}

} // namespace orv
