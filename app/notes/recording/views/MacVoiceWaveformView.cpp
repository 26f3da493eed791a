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
  const double total = levels.empty() ? 0
                                      : double(levels.size()) * metrics_.barWidth +
                                            double(levels.size() - 1) * metrics_.barSpacing;
  double x = centre.x() - total / 2;
  for (size_t i = 0; i < levels.size(); ++i) {
    const double h = bars_.barHeight(i, metrics_.maxBarHeight, metrics_.minBarHeight);
    const QRectF bar(x, centre.y() - h / 2, metrics_.barWidth, h);
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setColorAt(0, accent);
    QColor bottom = accent;
    bottom.setAlphaF(float(0.6 + 0.4 * levels[i]));
    fill.setColorAt(1, bottom);
    QPainterPath capsule;
    capsule.addRoundedRect(bar, metrics_.barWidth / 2, metrics_.barWidth / 2);
    p.fillPath(capsule, fill);
    x += metrics_.barWidth + metrics_.barSpacing;
  }
}

} // namespace orv
