/*
 * Shows the wordmark and a drawn icon in the centre and brings them in once, the first time the
 * view is shown. showEvent starts animations that write the view's properties: the icon scale
 * takes effect in its setter, while the wordmark's opacity is only stored there and applied by
 * paintEvent. The first paint also emits firstPainted, once.
 */
#include "app/shell/views/LaunchView.h"

#include "app/design/AppColor.h"
#include "app/design/views/QtTokens.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QTimer>

namespace orv {

namespace {
constexpr int iconSide = 80;
} // namespace

// All measures scale with `side`. At 80 the inset is 7.8, the body 64.4 wide and the corner radius
// 14.5.
QPixmap LaunchView::appIcon(int side) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The icon body of the 1024-point grid: 824 wide with 185.4 corners.
  double inset = side * 100.0 / 1024, radius = side * 185.4 / 1024;
  QRectF body(inset, inset, side - 2 * inset, side - 2 * inset);
  QLinearGradient fill(body.topLeft(), body.bottomRight());
  fill.setColorAt(0, toQColor(AppColor::accent.dark));
  fill.setColorAt(1, toQColor(AppColor::accent.light));
  QPainterPath path;
  path.addRoundedRect(body, radius, radius);
  p.fillPath(path, fill);
  // A sound wave: five bars.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(18, 18, 18));
  const double heights[] = {0.22, 0.42, 0.6, 0.42, 0.22};
  // At side 80 a bar is about 5 wide and the tallest, 0.6 of the body, 38.6 high.
  double barWidth = body.width() / 13;
  for (int i = 0; i < 5; ++i) {
    double h = body.height() * heights[i];
    // The bars' centres lie at 0.2, 0.35, 0.5, 0.65 and 0.8 of the body's width, so the wave is
    // symmetric; half a bar is taken off to get the left edge.
    double x = body.left() + body.width() * (0.2 + i * 0.15) - barWidth / 2;
    p.drawRoundedRect(QRectF(x, body.center().y() - h / 2, barWidth, h), barWidth / 2,
                      barWidth / 2);
  }
  return pixmap;
}

LaunchView::LaunchView(QWidget* parent) : QWidget(parent) {
  setObjectName("LaunchView");
  auto* row = new QHBoxLayout;
  row->setSpacing(20);
  wordmark_ = new QLabel("Orvindle", this);
  QFont font;
  font.setPointSizeF(44);
  font.setWeight(QFont::DemiBold);
  wordmark_->setFont(font);
  wordmark_->setMinimumHeight(QFontMetrics(font).height() + 8);
  wordmark_->setAlignment(Qt::AlignCenter);
  icon_ = new QLabel(this);
  icon_->setFixedSize(iconSide, iconSide);
  icon_->setAlignment(Qt::AlignCenter);
  setIconScale(iconScale_);
  iconEffect_ = new QGraphicsOpacityEffect(icon_);
  // Keeps the icon invisible until its delayed animation begins.
  iconEffect_->setOpacity(0);
  icon_->setGraphicsEffect(iconEffect_);
  row->addWidget(wordmark_, 0, Qt::AlignVCenter);
  row->addWidget(icon_, 0, Qt::AlignVCenter);
  auto* outer = new QVBoxLayout(this);
  outer->addStretch();
  auto* centre = new QHBoxLayout;
  centre->addStretch();
  centre->addLayout(row);
  centre->addStretch();
  outer->addLayout(centre);
  outer->addStretch();
  setAccessibleName("Orvindle");
  wordmark_->setAccessibleName(QString());
  icon_->setAccessibleName(QString());
}

void LaunchView::setWordmarkOpacity(double opacity) {
  wordmarkOpacity_ = opacity;
  update();
}
double LaunchView::iconOpacity() const {
  return iconEffect_->opacity();
}

void LaunchView::setIconScale(double scale) {
  iconScale_ = scale;
  // A scale of 0.82 gives 65.6, so 66 pixels. The lower bound of 1 keeps the pixmap from becoming
  // empty.
  int side = std::max(1, int(std::lround(iconSide * scale)));
  // Scaled from a freshly drawn icon each time, so the losses of repeated scaling do not add up.
  icon_->setPixmap(
      appIcon(iconSide).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void LaunchView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A view that is hidden and shown again gets another show event, but does not animate twice.
  if (animated_)
    return;
  animated_ = true;
  // Without a start value the animation begins at the property's current one.
  auto* fade = new QPropertyAnimation(this, "wordmarkOpacity", this);
  fade->setDuration(300);
  fade->setEndValue(1.0);
  fade->setEasingCurve(QEasingCurve::OutCubic);
  fade->start(QAbstractAnimation::DeleteWhenStopped);
  // The icon springs in after 0.12 s: a slight overshoot stands in for the spring.
  QTimer::singleShot(120, this, [this] {
    // The view is the timer's context, so this does not run if the view is destroyed during the
    // delay. The fade and the growth both last 0.42 s and end together.
    auto* appear = new QPropertyAnimation(iconEffect_, "opacity", this);
    appear->setDuration(420);
    appear->setEndValue(1.0);
    appear->start(QAbstractAnimation::DeleteWhenStopped);
    auto* grow = new QPropertyAnimation(this, "iconScale", this);
    grow->setDuration(420);
    grow->setStartValue(0.82);
    grow->setEndValue(1.0);
    grow->setEasingCurve(QEasingCurve::OutBack);
    grow->start(QAbstractAnimation::DeleteWhenStopped);
  });
}

void LaunchView::paintEvent(QPaintEvent*) {
  // Dynamic colours resolve at drawing time, in the current appearance.
  QPalette p = wordmark_->palette();
  QColor text = toQColor(AppColor::textPrimary);
  // Multiplies the colour's own alpha: 0.9 at half opacity gives 0.45. Starting from the token and
  // not from the label's palette keeps repeated paints from dimming it further.
  text.setAlphaF(text.alphaF() * wordmarkOpacity_);
  p.setColor(QPalette::WindowText, text);
  wordmark_->setPalette(p);
  QPainter(this).fillRect(rect(), toQColor(AppColor::background));
  if (!painted_) {
    // Set before the signal, so a paint caused by a slot does not emit it again.
    painted_ = true;
    emit firstPainted();
  }
}

} // namespace orv
