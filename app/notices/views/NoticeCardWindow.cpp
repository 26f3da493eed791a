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
  panel_->resize(440, 124);
  view_->setGeometry(0, 0, 440, 124);
  panel_->setInteractiveRect(NoticeCardView::cardRect());
  panel_->setDrawnRegion(roundedCardRegion(NoticeCardView::cardRect()));
}

NoticeCardWindow::~NoticeCardWindow() {
  delete panel_;
}

void NoticeCardWindow::setFrame(const ScreenRect& frame) {
  panel_->setScreenFrame(frame);
}

bool NoticeCardWindow::isVisible() const {
  return panel_->isVisible();
}

void NoticeCardWindow::fadeIn(double seconds) {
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
  panel_->setAlpha(0);
  if (done)
    done();
}

void NoticeCardWindow::orderOut() {
  panel_->hide();
}

NoticePresenter::PanelFactory NoticeCardWindow::nudgeFactory(PillNudgeController& controller,
                                                             Clock& clock,
                                                             std::function<bool()> reduceMotion) {
  return [&controller, &clock, reduceMotion] {
    auto window = std::make_shared<NoticeCardWindow>("Orvindle nudge", clock, reduceMotion);
    NoticeCardView* view = window->view();
    auto refresh = [&controller, view] {
      const auto& nudge = controller.model().nudge();
      view->setContent(nudge ? std::optional(NoticeCardView::Content{
                                   nudge->sticker, nudge->fallbackSymbol, nudge->title,
                                   nudge->detail, nudge->buttonTitle})
                             : std::nullopt);
    };
    auto connection = controller.model().changed.connect(refresh);
    QObject::connect(view, &QObject::destroyed, [&controller, connection] {
      controller.model().changed.disconnect(connection);
    });
    refresh();
    view->onAction = [&controller] { controller.performAction(); };
    return window;
  };
}

NoticePresenter::PanelFactory
NoticeCardWindow::gateFactory(DictationGateNoticeController& controller, Clock& clock,
                              std::function<bool()> reduceMotion) {
  return [&controller, &clock, reduceMotion] {
    auto window =
        std::make_shared<NoticeCardWindow>("Orvindle dictation notice", clock, reduceMotion);
    NoticeCardView* view = window->view();
    auto refresh = [&controller, view] {
      const auto& copy = controller.model().copy();
      view->setContent(copy ? std::optional(NoticeCardView::Content{
                                  copy->sticker, copy->fallbackSymbol, copy->title, copy->detail,
                                  copy->actionTitle})
                            : std::nullopt);
    };
    auto connection = controller.model().changed.connect(refresh);
    QObject::connect(view, &QObject::destroyed, [&controller, connection] {
      controller.model().changed.disconnect(connection);
    });
    refresh();
    view->onAction = [&controller] { controller.performAction(); };
    return window;
  };
}

} // namespace orv
