/*
 * Works out where the card lies in a larger transparent widget and limits the window's mouse input
 * to that rectangle. The card's size comes from a weakly held presence, the position from the
 * anchor. A change of presence, anchor, card size or widget size leads to updateInputRegion(),
 * which recomputes the rectangle from scratch.
 */
#include "app/account/views/SignupCardContainer.h"

#include "platform/overlay/OverlayRegion.h"

#include <QGuiApplication>

namespace orv {

SignupCardContainer::SignupCardContainer(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

SignupCardContainer::~SignupCardContainer() = default;

// Passing null leaves no card, so the region becomes empty and nothing takes clicks.
void SignupCardContainer::setPresence(const std::shared_ptr<SignupCardPresence>& p) {
  presence = p;
  if (!p)
    return updateInputRegion();
  // The callback holds only a weak reference to the token, which expires with this widget.
  std::weak_ptr<int> alive = alive_;
  auto refresh = [this, alive] {
    if (!alive.expired())
      updateInputRegion();
  };
  // The presence outlives its connections only by the controller's teardown order; the guard
  // makes a late change harmless.
  p->cardSize.changed.connect(refresh);
  updateInputRegion();
}

void SignupCardContainer::setAnchor(SignupCardPresence::Anchor a) {
  anchor = a;
  updateInputRegion();
}

std::optional<ScreenRect> SignupCardContainer::cardRect(const ScreenRect& bounds,
                                                        const SignupCardPresence::Size& card,
                                                        SignupCardPresence::Anchor anchor) {
  if (card.width == 0 && card.height == 0)
    return std::nullopt;
  // With y pointing up, a card 200 high in bounds from 0 to 600 gets y = 28 for `pill`, and y =
  // 400 for `notch`, where its top meets the upper edge.
  double y = anchor == SignupCardPresence::Anchor::pill ? bounds.minY() + pillLift
                                                        : bounds.maxY() - card.height;
  return ScreenRect{bounds.midX() - card.width / 2, y, card.width, card.height};
}

bool SignupCardContainer::hitTest(const ScreenPoint& point, const ScreenRect& bounds,
                                  const SignupCardPresence::Size& card,
                                  SignupCardPresence::Anchor anchor) {
  auto rect = cardRect(bounds, card, anchor);
  return rect && rect->contains(point);
}

QRectF SignupCardContainer::cardRectInWidget() const {
  auto p = presence.lock();
  if (!p)
    return {};
  // Flipped below: in a widget 600 high, a `pill` card 200 high ends at 228 from the bottom, so
  // its top lies at 372.
  auto rect = cardRect({0, 0, double(width()), double(height())}, p->cardSize.get(), anchor);
  if (!rect)
    return {};
  // Bottom-up to top-down within the widget.
  return QRectF(rect->x, height() - rect->maxY(), rect->width, rect->height);
}

void SignupCardContainer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Updates made while the window was hidden returned early, so the region is set again here.
  updateInputRegion();
}

void SignupCardContainer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateInputRegion();
}

void SignupCardContainer::updateInputRegion() {
  QWidget* top = window();
  // Input shapes are applied on X11 only, and only once the window is shown.
  if (!top->isVisible() || QGuiApplication::platformName() != "xcb")
    return;
  // Created on the first update that gets this far and then reused.
  if (!region_)
    region_ = std::make_unique<OverlayRegion>(uint64_t(top->winId()));
  region_->setDevicePixelRatio(top->devicePixelRatioF());
  QRectF card = cardRectInWidget();
  if (card.isEmpty())
    return region_->setInteractiveRect({});
  // The shape belongs to the top-level window, so the card moves from this widget's coordinates
  // into the window's.
  QPointF origin = mapTo(top, QPoint(0, 0));
  card.translate(origin);
  region_->setInteractiveRect({card.x(), card.y(), card.width(), card.height()});
}

} // namespace orv
