/*
 * Draws an application icon with a tone label beside it and fades the pair in when the widget is
 * first shown. A timer asks for repaints while the animation runs, and each paint reads the
 * current value from the injected clock. The badge itself is drawn by a function that needs no
 * widget state, so it can be painted elsewhere too.
 */
#include "app/dictation/take/views/DestinationBadgeView.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SourceAppIcon.h"
#include "platform/screens/ReduceMotion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace orv {
namespace {

constexpr double spacing = 5;

QFont labelFont() {
  return Palette::font(9, QFont::Medium);
}

} // namespace

DestinationBadgeView::DestinationBadgeView(DestinationBadge::Style style, Clock& clock,
                                           QWidget* parent)
    : QWidget(parent), style_(style), clock_(clock), frames_(new QTimer(this)) {
  setAttribute(Qt::WA_TranslucentBackground);
  frames_->setInterval(16);
  connect(frames_, &QTimer::timeout, this, [this] {
    // Repaints before testing for the end, so the final state is drawn as well before the timer
    // stops.
    update();
    if (appearance_.isSettled(clock_.now()))
      frames_->stop();
  });
}

void DestinationBadgeView::setModel(const DestinationBadge::Model& model) {
  model_ = model;
  setAccessibleName(QString::fromStdString(DestinationBadge::accessibilityLabel(model_)));
  setToolTip(accessibleName());
  updateGeometry();
  update();
}

QSize DestinationBadgeView::sizeHint() const {
  // Rounded up, so a fraction of a pixel does not cause the label to shrink or be cut.
  return QSize(int(std::ceil(idealWidth(model_, style_))), int(DestinationBadge::iconSize(style_)));
}

double DestinationBadgeView::idealWidth(const DestinationBadge::Model& model,
                                        DestinationBadge::Style style) {
  return DestinationBadge::iconSize(style) + spacing +
         QFontMetricsF(labelFont()).horizontalAdvance(QString::fromStdString(model.toneLabel));
}

void DestinationBadgeView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Hiding and showing the widget again does not replay the fade.
  if (shown_)
    return;
  shown_ = true;
  appearance_.animate(1, TimingCurve::easeOut(0.18), clock_.now(), ReduceMotion::isOn());
  frames_->start();
}

// Jumps to the final state; marking the badge as shown also keeps a later show event from starting
// the fade.
void DestinationBadgeView::settle() {
  shown_ = true;
  appearance_.set(1);
  update();
}

void DestinationBadgeView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = Palette::isDark(*this);
  const double a = appearance_.value(clock_.now());
  p.setOpacity(a);
  // Grows from 90 % to full size. With a width of 100 the left edge starts at 10 and moves to 0
  // while the right edge stays at 100.
  const double scale = 0.9 + 0.1 * a;
  p.translate(width(), height() / 2.0); // anchored at the trailing edge
  p.scale(scale, scale);
  p.translate(-width(), -height() / 2.0);

  paintBadge(p, QRectF(rect()), model_, style_, dark);
}

void DestinationBadgeView::paintBadge(QPainter& p, const QRectF& box,
                                      const DestinationBadge::Model& model,
                                      DestinationBadge::Style style, bool dark) {
  const double icon = DestinationBadge::iconSize(style);
  const QRectF square(box.left(), box.center().y() - icon / 2, icon, icon);
  QPainterPath clip;
  clip.addRoundedRect(square, 4, 4);
  p.save();
  p.setClipPath(clip, Qt::IntersectClip);
  SourceAppIcon{model.bundleId, model.appName, icon, "app", model.host, std::nullopt}.paint(
      p, square, dark);
  p.restore();

  QFont font = labelFont();
  const QString label = QString::fromStdString(model.toneLabel);
  const double room = box.width() - icon - spacing;
  // Shrinks to 80 % before it is cut.
  const double natural = QFontMetricsF(font).horizontalAdvance(label);
  // Example: a label 100 wide in a room of 90 gives int(8.1) = 8 pixels; in a room of 50 the 80 %
  // limit holds, int(7.2) = 7, and the rest is elided below. Without any room the size is left
  // alone.
  if (natural > room && room > 0)
    font.setPixelSize(std::max(int(9 * 0.8), int(9 * std::max(0.8, room / natural))));
  p.setFont(font);
  const QColor colour = style == DestinationBadge::Style::notch
                            ? QColor::fromRgbF(1, 1, 1, 0.7f)
                            : Palette::textSecondary.resolved(dark);
  p.setPen(colour);
  const QRectF text(box.left() + icon + spacing, box.top(), room, box.height());
  p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
             QFontMetricsF(font).elidedText(label, Qt::ElideRight, room));
}

} // namespace orv
