/*
 * Paints the card and shows one of two stage widgets on it, following the model's signals. Opening
 * drives openness_, which scales and fades the painted shape; a stage change drives a slide value
 * for the content. Both paths end in placeContent(), which alone decides which stage is visible,
 * where it sits and how opaque it is. The model has to outlive the view, whose destructor still
 * reaches into the model's signals.
 */
#include "app/styles/views/FirstUseStyleView.h"

#include "app/dictation/take/NotchPillShape.h"
#include "app/dictation/take/views/NotchPillShapePath.h"
#include "app/styles/FirstUseStyleModel.h"
#include "app/styles/views/FirstUseAskContent.h"
#include "app/styles/views/FirstUseReadContent.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

namespace orv {

namespace {

NotchPillShape cardShape() {
  NotchPillShape shape;
  shape.ear = 8;
  shape.cornerRadius = 22;
  return shape;
}

} // namespace

FirstUseStyleView::FirstUseStyleView(FirstUseStyleModel& model, QWidget* parent)
    : QWidget(parent), model_(model), ask_(new FirstUseAskContent(model, this)),
      read_(new FirstUseReadContent(model, this)), opening_(new QVariantAnimation(this)),
      staging_(new QVariantAnimation(this)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  // A spring of response 0.42 s with damping 0.8: a short overshoot, settled in about 0.45 s.
  opening_->setDuration(450);
  // OutBack runs past its end value and then returns, so openness_ exceeds 1 for a while. The
  // content, shown from 0.999, therefore appears during the overshoot, and paintEvent() clamps the
  // opacity but lets the scale go beyond 1.
  opening_->setEasingCurve(QEasingCurve(QEasingCurve::OutBack));
  connect(opening_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    openness_ = value.toDouble();
    placeContent(0);
    update();
  });
  connect(opening_, &QVariantAnimation::finished, this, [this] { placeContent(0); });
  staging_->setDuration(220);
  staging_->setEasingCurve(QEasingCurve::OutCubic);
  connect(staging_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { placeContent(1 - value.toDouble()); });
  // placeContent() casts each stage's effect to this type without checking, so both have to be in
  // place before the first refresh() below.
  ask_->setGraphicsEffect(new QGraphicsOpacityEffect(ask_));
  read_->setGraphicsEffect(new QGraphicsOpacityEffect(read_));

  // Keeps each signal with its connection so the destructor can undo them; the slots capture this
  // view and must not run after it is gone.
  auto watch = [this](Signal<>& signal, std::function<void()> slot) {
    connections_.emplace_back(&signal, signal.connect(std::move(slot)));
  };
  watch(model_.isOpen.changed, [this] { openChanged(); });
  watch(model_.stage.changed, [this] { stageChanged(); });
  for (Signal<>* signal : {&model_.pastes.changed, &model_.chips.changed, &model_.message.changed,
                           &model_.notch.changed})
    watch(*signal, [this] { refresh(); });
  refresh();
  // A view made while the model is already open starts fully open, without animation. refresh()
  // ran with openness_ at 0 and hid the content, hence the second placement.
  openness_ = model_.isOpen.get() ? 1 : 0;
  placeContent(0);
}

FirstUseStyleView::~FirstUseStyleView() {
  for (auto& [signal, connection] : connections_)
    signal->disconnect(connection);
}

QRectF FirstUseStyleView::cardRect() const {
  const double height = model_.notch.get().height + cardExtraHeight;
  return {(width() - cardWidth) / 2, 0, cardWidth, height};
}

void FirstUseStyleView::refresh() {
  ask_->refresh();
  read_->refresh();
  placeContent(0);
  update();
}

void FirstUseStyleView::openChanged() {
  opening_->stop();
  const double target = model_.isOpen.get() ? 1 : 0;
  // The animation was stopped above, so no later tick can overwrite the value set here.
  if (model_.reduceMotion.get() || !model_.isOpen.get()) {
    openness_ = target; // closing is never animated: the panel goes at once
    placeContent(0);
    update();
    return;
  }
  opening_->setStartValue(openness_);
  opening_->setEndValue(target);
  placeContent(0);
  opening_->start();
}

void FirstUseStyleView::stageChanged() {
  refresh();
  staging_->stop();
  if (model_.reduceMotion.get())
    return;
  staging_->setStartValue(0.0);
  staging_->setEndValue(1.0);
  // refresh() has already put the new stage at its final place, fully opaque. This moves it back
  // to the transparent start before anything is painted; with reduce motion the final place simply
  // stands.
  placeContent(1);
  staging_->start();
}

// `slide` is 1 when the new stage has just started to enter and 0 once it is in place.
void FirstUseStyleView::placeContent(double slide) {
  const QRectF card = cardRect();
  const double notchHeight = model_.notch.get().height;
  // With a notch 32 high the card is 268 high and the content runs from 42 to 250. Its size is 444
  // by 208 whatever the notch, because the card grows along with it.
  const QRect content = card.adjusted(28, notchHeight + 10, -28, -18).toRect();
  const bool reading = model_.stage.get() == FirstUseStyleModel::Stage::read;
  QWidget* shown = reading ? static_cast<QWidget*>(read_) : ask_;
  QWidget* hidden = reading ? static_cast<QWidget*>(ask_) : read_;
  hidden->hide();
  // The read stage comes up from below, the ask stage down from above.
  const int offset = int(std::lround(6 * slide)) * (reading ? 1 : -1);
  // At a slide of 0.5 the read stage sits 3 below its place and the ask stage 3 above, each at
  // half opacity.
  shown->setGeometry(content.translated(0, offset));
  static_cast<QGraphicsOpacityEffect*>(shown->graphicsEffect())->setOpacity(1 - slide);
  // The content shows only on the open card.
  shown->setVisible(model_.isOpen.get() && openness_ >= 0.999);
}

void FirstUseStyleView::resizeEvent(QResizeEvent*) {
  placeContent(0);
}

void FirstUseStyleView::paintEvent(QPaintEvent*) {
  if (openness_ <= 0)
    return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF card = cardRect();
  const auto notch = model_.notch.get();
  // Blends from the notch's size to the card's. With a notch 200 wide the factor is 0.4 when
  // closed, 0.7 half open and 1 when open.
  const double sx = notch.width / cardWidth + (1 - notch.width / cardWidth) * openness_;
  const double sy = notch.height / card.height() + (1 - notch.height / card.height()) * openness_;
  // Moving the top centre to the origin, scaling and moving back keeps that point fixed, so the
  // card grows down and sideways from the notch.
  painter.translate(card.center().x(), card.top());
  painter.scale(sx, sy);
  painter.translate(-card.center().x(), -card.top());
  painter.setOpacity(std::clamp(openness_, 0.0, 1.0));
  // Shadow: black at 35 %, radius 18, 8 points down, as soft layers.
  const QPainterPath outline = NotchPillShapePath::path(cardShape(), card);
  // Six faint shapes, reaching from 9 down to 1.5 beyond the card, overlap into a soft edge. Each
  // has an alpha of 14, which adds up to about 29 % where all of them overlap.
  for (int i = 6; i >= 1; --i) {
    const double grow = 18.0 * i / 6;
    QPainterPath layer = NotchPillShapePath::path(
        cardShape(), card.adjusted(-grow / 2, -grow / 2 + 8, grow / 2, grow / 2 + 8));
    painter.fillPath(layer, QColor(0, 0, 0, int(0.35 * 255 / 6)));
  }
  painter.fillPath(outline, Qt::black);
}

} // namespace orv
