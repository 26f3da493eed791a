/*
 * Paints a rounded card and fades a hover tint and an accent glow over it. setHovered and fadeGlow
 * each start an animation at the clock's present time and start the frame timer; tick then asks
 * for repaints until both animations have settled and stops the timer. Painting works out both
 * values from the clock, so a late frame makes a fade less smooth but no longer.
 */
#include "app/meetings/panel/views/MeetingPanelCard.h"

#include "app/meetings/panel/views/MeetingPanelStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

constexpr double cardRadius = 12;
constexpr double cardHoverSeconds = 0.15;

} // namespace

MeetingPanelCard::MeetingPanelCard(Clock& clock, bool hoverTint, QWidget* parent)
    : QWidget(parent), clock_(clock),
      hoverTint_(hoverTint), border_{MeetingPanelStyle::border(), 0.5, false} {
  setAttribute(Qt::WA_Hover);
  setContentsMargins(12, 12, 12, 12);
  frames_.setInterval(16);
  connect(&frames_, &QTimer::timeout, this, [this] { tick(); });
}

void MeetingPanelCard::setBorder(const Border& border) {
  border_ = border;
  update();
}

void MeetingPanelCard::fadeGlow(double opacity, double seconds) {
  glow_.set(opacity);
  glow_.animate(0, TimingCurve::easeOut(seconds), clock_.now());
  frames_.start();
}

void MeetingPanelCard::setHovered(bool hovered) {
  if (hovered == hovered_)
    return;
  hovered_ = hovered;
  hover_.animate(hovered ? 1 : 0, TimingCurve::easeOut(cardHoverSeconds), clock_.now());
  frames_.start();
  update();
  if (onHoverChanged)
    onHoverChanged(hovered);
}

void MeetingPanelCard::enterEvent(QEnterEvent*) {
  setHovered(true);
}

void MeetingPanelCard::leaveEvent(QEvent*) {
  setHovered(false);
}

void MeetingPanelCard::tick() {
  // The repaint is requested before the settled check, so the frame that stops the timer still
  // paints the end values.
  update();
  const auto now = clock_.now();
  if (hover_.isSettled(now) && glow_.isSettled(now))
    frames_.stop();
}

void MeetingPanelCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(box, cardRadius, cardRadius);
  p.fillPath(shape, MeetingPanelStyle::surfaceSunken());
  if (hoverTint_)
    p.fillPath(shape, MeetingPanelStyle::textPrimary(0.04 * hoverAmount()));
  const double inset = border_.width / 2;
  QPen pen(border_.color, border_.width);
  if (border_.dashed)
    pen.setDashPattern({4 / border_.width, 3 / border_.width});
  p.setPen(pen);
  p.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), cardRadius, cardRadius);
  if (const double glow = glow_.value(clock_.now()); glow > 0) {
    p.setPen(QPen(MeetingPanelStyle::withAlpha(MeetingPanelStyle::accent(), glow), 2));
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), cardRadius, cardRadius);
  }
}

} // namespace orv
