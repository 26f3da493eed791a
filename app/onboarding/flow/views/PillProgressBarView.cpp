/*
 * Draws a capsule that fills over time, with the timing left to bar_ and the frames to a shared
 * ticker. The ticker advances bar_ from the clock, and paintEvent() draws whatever fill it has
 * reached. Becoming active or being shown changes bar_ first and then wakes the ticker, since
 * either can set a still bar moving.
 */
#include "app/onboarding/flow/views/PillProgressBarView.h"

#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/flow/views/DecorationAccessibility.h"
#include "app/onboarding/flow/views/FrameTicker.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orv {

PillProgressBarView::PillProgressBarView(bool isActive, double height, QColor track, Clock& clock,
                                         QWidget* parent)
    : QWidget(parent), height_(height), track_(track), clock_(clock), bar_(isActive, clock.now()) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  DecorationAccessibility::hide(this);
  FrameTicker::shared().add(
      // Moving until the fill reaches the curve's ceiling.
      this, [this] { return bar_.isActive() && bar_.fill() < PillProgressBar::progress(1e9); },
      [this] { bar_.tick(clock_.now()); });
}

PillProgressBarView::~PillProgressBarView() {
  // The functions given to the ticker capture this, so they have to be withdrawn before the view
  // is gone.
  FrameTicker::shared().remove(this);
}

QSize PillProgressBarView::sizeHint() const {
  // Rounded up so that a fractional height fits: 2.5 asks for 3 pixels. The width is only a
  // preference, as the policy lets it expand.
  return QSize(38, int(std::ceil(height_)));
}

void PillProgressBarView::setActive(bool active) {
  bar_.setActive(active, clock_.now());
  FrameTicker::shared().wake();
  update();
}

void PillProgressBarView::paintFill(QPainter& p, const QRectF& frame, double fill, double height,
                                    const QColor& track, bool dark) {
  // Centres the bar: 4 high in a frame 10 high, it starts 3 below the top.
  const QRectF bar(frame.left(), frame.center().y() - height / 2, frame.width(), height);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath capsule;
  capsule.addRoundedRect(bar, height / 2, height / 2);
  p.fillPath(capsule, track);
  const double w = bar.width() * fill;
  if (w > 0) {
    QPainterPath filled;
    // The horizontal radius follows the width while the fill is narrower than it is high: at
    // height 6 a fill 2 wide gets 1, and from 6 on it gets 3, like the track.
    filled.addRoundedRect(QRectF(bar.left(), bar.top(), w, height), std::min(height, w) / 2,
                          height / 2);
    p.fillPath(filled, Palette::accent.resolved(dark));
  }
  p.restore();
}

void PillProgressBarView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintFill(p, QRectF(rect()), bar_.fill(), height_, track_, Palette::isDark(*this));
}

void PillProgressBarView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  bar_.appear(clock_.now());
  FrameTicker::shared().wake();
}

} // namespace orv
