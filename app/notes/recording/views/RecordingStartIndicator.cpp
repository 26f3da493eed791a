/*
 * Shows a spinning arc in a tinted circle and fades it in together with a separate caption widget.
 * One animated value, read through the clock, gives the opacity; the scale follows from it, and an
 * effect on the caption reads the same opacity. A repeating timer, running while the widget is
 * shown, turns the arc and drives the repaints of the entrance.
 */
#include "app/notes/recording/views/RecordingStartIndicator.h"

#include "app/notes/recording/views/RecordingPalette.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QTimer>

namespace orv {
namespace {

// Draws the caption at the indicator's opacity of the moment.
class EntranceOpacity : public QGraphicsEffect {
public:
  EntranceOpacity(const RecordingStartIndicator& indicator, QObject* parent)
      : QGraphicsEffect(parent), indicator_(indicator) {}

protected:
  void draw(QPainter* painter) override {
    painter->save();
    painter->setOpacity(indicator_.opacity());
    drawSource(painter);
    painter->restore();
  }

private:
  // Held by reference, so the indicator has to outlive every paint of the caption.
  const RecordingStartIndicator& indicator_;
};

} // namespace

RecordingStartIndicator::RecordingStartIndicator(Clock& clock, QWidget* caption, QWidget* parent)
    : QWidget(parent), clock_(clock), caption_(caption), spin_(new QTimer(this)) {
  setFixedSize(100, 100);
  // The caption takes ownership of the effect.
  caption->setGraphicsEffect(new EntranceOpacity(*this, caption));
  spin_->setInterval(1000 / 30);
  connect(spin_, &QTimer::timeout, this, [this] {
    // A tick comes every 33 ms and adds 12 degrees, so 30 ticks, about one second, make a full
    // turn.
    angle_ = (angle_ + 12) % 360;
    update();
    if (!entrance_.isSettled(clock_.now()))
      caption_->update();
  });
}

void RecordingStartIndicator::appear() {
  // A repeated call leaves the entrance as it is instead of starting it over.
  if (entrance_.target() == 1)
    return;
  entrance_.animate(1, TimingCurve::easeOut(0.3), clock_.now());
  update();
  caption_->update();
}

double RecordingStartIndicator::opacity() const {
  return entrance_.value(clock_.now());
}

void RecordingStartIndicator::showEvent(QShowEvent*) {
  spin_->start();
}

void RecordingStartIndicator::hideEvent(QHideEvent*) {
  spin_->stop();
}

void RecordingStartIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity());
  // Scales about the centre (50, 50) instead of the corner: at 0.8 the circle spans 10 to 90.
  p.translate(50, 50);
  p.scale(scale(), scale());
  p.translate(-50, -50);
  p.setPen(Qt::NoPen);
  p.setBrush(RecordingPalette::resolve(RecordingPalette::accent, *this, 0.08));
  p.drawEllipse(QRectF(rect()));
  // The indicator, scaled to 120 % of a 20-point spinner.
  QPen pen(RecordingPalette::resolve(RecordingPalette::accent, *this), 3, Qt::SolidLine,
           Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // Positive Qt angles run counterclockwise, so the negated angle makes the arc turn clockwise.
  p.drawArc(QRectF(38, 38, 24, 24), -angle_ * 16, 270 * 16);
}

} // namespace orv
