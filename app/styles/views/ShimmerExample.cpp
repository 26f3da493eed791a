#include "app/styles/views/ShimmerExample.h"

#include "app/dictation/take/TimingCurve.h"
#include "app/dictation/take/views/Palette.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace orv {
namespace {

constexpr double shimmerSeconds = 0.85;
constexpr double shimmerPadding = 12;
constexpr double shimmerCaptionGap = 6;

QFont exampleFont() {
  return Palette::font(13, QFont::Normal);
}

double captionHeight() {
  return std::ceil(QFontMetricsF(Palette::captionMedium()).height());
}

} // namespace

ShimmerExample::ShimmerExample(const Clock& clock, QString text, int run, bool enabled,
                               QWidget* parent)
    : QWidget(parent), clock_(clock), text_(std::move(text)), run_(run), enabled_(enabled),
      frames_(new QTimer(this)) {
  setFixedWidth(260);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  frames_->setInterval(16);
  connect(frames_, &QTimer::timeout, this, [this] {
    update();
    const bool sweeping = sweepStarted_ && sweep() < 2;
    if (!sweeping && textChange() >= 1)
      frames_->stop();
  });
}

double ShimmerExample::sweepAt(double elapsed) {
  if (elapsed <= 0)
    return -1;
  if (elapsed >= shimmerSeconds)
    return 2;
  static const QEasingCurve curve(QEasingCurve::InOutCubic);
  return -1 + 3 * curve.valueForProgress(elapsed / shimmerSeconds);
}

double ShimmerExample::sweep() const {
  if (!sweepStarted_)
    return -1;
  return sweepAt(toSeconds(clock_.now() - *sweepStarted_));
}

void ShimmerExample::setText(const QString& text) {
  if (text == text_)
    return;
  previousText_ = text_;
  text_ = text;
  textChangedAt_ = clock_.now();
  frames_->start();
  updateGeometry();
  update();
}

double ShimmerExample::textChange() const {
  if (!textChangedAt_)
    return 1;
  const double elapsed = toSeconds(clock_.now() - *textChangedAt_);
  if (elapsed >= textChangeSeconds)
    return 1;
  return TimingCurve::easeInOut(textChangeSeconds).progress(std::max(0.0, elapsed));
}

void ShimmerExample::drawText(QPainter& p, const QRectF& area, const QString& text,
                              double opacity) const {
  p.save();
  p.setOpacity(opacity);
  p.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
  p.restore();
}

void ShimmerExample::setRun(int run) {
  if (run == run_)
    return;
  run_ = run;
  startSweep();
}

void ShimmerExample::startSweep() {
  if (!enabled_)
    return;
  sweepStarted_ = clock_.now();
  frames_->start();
  update();
}

QRectF ShimmerExample::textArea(double width) const {
  const double inner = width - 2 * shimmerPadding;
  const QRectF bounds =
      QFontMetricsF(exampleFont())
          .boundingRect(QRectF(0, 0, inner, 10000), Qt::TextWordWrap | Qt::AlignLeft, text_);
  return QRectF(shimmerPadding, captionHeight() + shimmerCaptionGap + shimmerPadding, inner,
                std::ceil(bounds.height()));
}

int ShimmerExample::heightForWidth(int width) const {
  return int(std::ceil(textArea(width).bottom() + shimmerPadding));
}

QSize ShimmerExample::sizeHint() const {
  return QSize(260, heightForWidth(260));
}

void ShimmerExample::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = Palette::isDark(*this);
  p.setFont(Palette::captionMedium());
  p.setPen(Palette::textSecondary.resolved(dark));
  p.drawText(QRectF(0, 0, width(), captionHeight()), Qt::AlignLeft | Qt::AlignVCenter, "Example");

  const QRectF area = textArea(width());
  const QRectF box =
      area.adjusted(-shimmerPadding, -shimmerPadding, shimmerPadding, shimmerPadding);
  QPainterPath shape;
  shape.addRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
  p.fillPath(shape, Palette::surface.resolved(dark));
  p.setPen(QPen(Palette::hairline.resolved(dark), 0.5));
  p.drawPath(shape);

  p.setFont(exampleFont());
  p.setPen(Palette::textPrimary.resolved(dark));
  const double change = textChange();
  if (change < 1)
    drawText(p, area, previousText_, 1 - change);
  drawText(p, area, text_, change);

  const double position = sweep();
  if (!enabled_ || position <= -0.6 || position >= 1)
    return;
  // The band, masked by the letters, is added onto them.
  const qreal ratio = devicePixelRatioF();
  QImage layer((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  layer.setDevicePixelRatio(ratio);
  layer.fill(Qt::transparent);
  QPainter l(&layer);
  l.setRenderHint(QPainter::Antialiasing);
  l.setFont(exampleFont());
  l.setPen(Qt::white);
  l.drawText(QRectF(QPointF(), area.size()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
             text_);
  l.setCompositionMode(QPainter::CompositionMode_SourceIn);
  const double bandX = area.width() * position;
  const double bandWidth = area.width() * 0.6;
  QLinearGradient band(bandX, 0, bandX + bandWidth, 0);
  QColor accent = Palette::accent.resolved(dark);
  QColor clear = accent;
  clear.setAlphaF(0);
  accent.setAlphaF(0.55f);
  band.setColorAt(0, clear);
  band.setColorAt(0.5, accent);
  band.setColorAt(1, clear);
  l.fillRect(QRectF(QPointF(), area.size()), band);
  l.end();
  p.setCompositionMode(QPainter::CompositionMode_Plus);
  p.drawImage(area.topLeft(), layer);
}

} // namespace orv
