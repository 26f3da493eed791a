/*
 * Puts a card view into a top-level panel and keeps the panel's size, clickable part and drawn
 * shape in step with the card. The position comes in through setFrame, while the size comes from
 * the view, which calls back when new content changes its height. The factories subscribe a window
 * to its controller's model: a change there becomes card content, and a button press goes back to
 * the controller.
 */
#include "app/notices/views/NoticeCardWindow.h"

#include "app/notch/views/NotchPanel.h"

#include <QPainterPath>

namespace orv {

QRegion roundedCardRegion(const QRectF& card) {
  // Without a compositing manager the window is clipped to this: the rounded card alone.
  QPainterPath path;
  path.addRoundedRect(card, 14, 14);
  return QRegion(path.toFillPolygon().toPolygon());
}

NoticeCardWindow::NoticeCardWindow(const char* title, Clock& clock,
                                   std::function<bool()> reduceMotion)
    : clock_(clock), panel_(new NotchPanel),
      view_(new NoticeCardView(std::move(reduceMotion), panel_)) {
  panel_->setWindowTitle(title);
  view_->onResized = [this] { fitToCard(); };
  fitToCard();
}

// A taller card grows the window upwards: its bottom edge stays where the presenter put it.
void NoticeCardWindow::fitToCard() {
  panel_->resize(view_->size());
  // The view fills the panel from its corner, so cardRect() holds unchanged in the panel's
  // coordinates for the two calls below.
  view_->setGeometry(0, 0, view_->width(), view_->height());
  panel_->setInteractiveRect(view_->cardRect());
  panel_->setDrawnRegion(roundedCardRegion(view_->cardRect()));
  if (frame_)
    setFrame(*frame_);
}

NoticeCardWindow::~NoticeCardWindow() {
  // The view is the panel's child and goes with it, which also ends its subscription to the model.
  delete panel_;
}

void NoticeCardWindow::setFrame(const ScreenRect& frame) {
  // Kept so that a new height can place the window again. Only x and y count: a card 100 high
  // gives a window of 440 by 140, whatever size the frame has.
  frame_ = frame;
  panel_->setScreenFrame({frame.x, frame.y, double(view_->width()), double(view_->height())});
}

bool NoticeCardWindow::isVisible() const {
  return panel_->isVisible();
}

void NoticeCardWindow::fadeIn(double seconds) {
  // Clear before it is shown, so the card does not flash up at full strength ahead of the fade.
  panel_->setAlpha(0);
  panel_->showWithoutActivating();
  panel_->raise();
  // With reduce motion no fade ever runs here, so none needs stopping.
  if (seconds > 0)
    panel_->fadeIn(clock_);
  else
    panel_->setAlpha(1);
}

void NoticeCardWindow::fadeOut(double seconds, std::function<void()> done) {
  if (seconds > 0)
    return panel_->fadeOut(clock_, std::move(done));
  // Without a fade the panel turns clear but is not hidden here, and done runs before this
  // returns.
  panel_->setAlpha(0);
  if (done)
    done();
}

void NoticeCardWindow::orderOut() {
  panel_->hide();
}

namespace {

// A card window bound to a controller's model: the card follows every change of the model
// while the window lives, and its button runs the controller's action.
template <class Controller, class ToContent>
NoticePresenter::PanelFactory boundCard(const char* title, Controller& controller, Clock& clock,
                                        std::function<bool()> reduceMotion, ToContent toContent) {
  // Controller and clock are held by reference and must outlive the windows made here.
  return [title, &controller, &clock, reduceMotion, toContent] {
    auto window = std::make_shared<NoticeCardWindow>(title, clock, reduceMotion);
    NoticeCardView* view = window->view();
    // Holds the bare view, since a connection that shared the window would keep it alive.
    auto refresh = [&controller, view, toContent] { view->setContent(toContent(controller)); };
    auto connection = controller.model().changed.connect(refresh);
    QObject::connect(view, &QObject::destroyed, [&controller, connection] {
      controller.model().changed.disconnect(connection);
    });
    refresh();
    view->onAction = [&controller] { controller.performAction(); };
    // A controller type without performOtherAction() still compiles; onOtherAction then stays
    // unset.
    if constexpr (requires { controller.performOtherAction(); })
      view->onOtherAction = [&controller] { controller.performOtherAction(); };
    return window;
  };
}

} // namespace

NoticePresenter::PanelFactory NoticeCardWindow::nudgeFactory(PillNudgeController& controller,
                                                             Clock& clock,
                                                             std::function<bool()> reduceMotion) {
  return boundCard("Orvindle nudge", controller, clock, std::move(reduceMotion),
                   [](PillNudgeController& c) -> std::optional<NoticeCardView::Content> {
                     const auto& n = c.model().nudge();
                     if (!n)
                       return std::nullopt;
                     // Filled by position, so swapped strings would still compile. The last field
                     // stays empty, which means no second button.
                     return NoticeCardView::Content{n->sticker, n->fallbackSymbol, n->title,
                                                    n->detail, n->buttonTitle};
                   });
}

NoticePresenter::PanelFactory
NoticeCardWindow::gateFactory(DictationGateNoticeController& controller, Clock& clock,
                              std::function<bool()> reduceMotion) {
  return boundCard("Orvindle dictation notice", controller, clock, std::move(reduceMotion),
                   [](DictationGateNoticeController& c) -> std::optional<NoticeCardView::Content> {
                     const auto& copy = c.model().copy();
                     if (!copy)
                       return std::nullopt;
                     return NoticeCardView::Content{copy->sticker,     copy->fallbackSymbol,
                                                    copy->title,       copy->detail,
                                                    copy->actionTitle, copy->otherActionTitle};
                   });
}

} // namespace orv
