/*
 * Builds the moment's widget stack and carries the controller's panel calls to it. The panel is
 * the window, the container inside it marks the card's area as interactive, and the hosting view
 * keeps the moment view at full size. Frame changes go through all three layers here, while focus,
 * visibility and mouse handling go straight to the panel.
 */
#include "app/notch/views/NotchMomentWindow.h"

#include "app/notch/views/NotchMomentContainer.h"
#include "app/notch/views/NotchMomentHostingView.h"
#include "app/notch/views/NotchMomentPanel.h"
#include "app/notch/views/NotchMomentView.h"
#include "base/TextTrimming.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orv {

// view_ is made without a parent; hosting_ then adopts it, so it has to be made last.
NotchMomentWindow::NotchMomentWindow(NotchMomentController& controller, Clock& clock,
                                     Executor& main, Pasteboard pasteboard)
    : panel_(new NotchMomentPanel), container_(new NotchMomentContainer(panel_)),
      view_(new NotchMomentView(controller, clock, main, std::move(pasteboard))),
      hosting_(new NotchMomentHostingView(view_, container_)) {
  panel_->setWindowTitle("Orvindle moment");
  // The not-you card never takes the focus, and its buttons' help texts must still show.
  panel_->setAttribute(Qt::WA_AlwaysShowToolTips);
  panel_->setScreenFrame(
      {0, 0, NotchMomentController::panelWidth, NotchMomentController::panelExtraHeight});
  container_->setGeometry(panel_->rect());
  hosting_->setGeometry(container_->rect());
}

NotchMomentWindow::~NotchMomentWindow() {
  // hosting_ is a child of container_, and view_ of hosting_, so neither is deleted by hand.
  delete panel_;
}

NotchMomentController::PanelFactory NotchMomentWindow::factory(Clock& clock, Executor& main,
                                                               Pasteboard pasteboard) {
  // The clock and executor are held by reference and must outlive the factory and its windows; the
  // pasteboard function is copied.
  return [&clock, &main, pasteboard](NotchMomentController& controller) {
    return std::make_shared<NotchMomentWindow>(controller, clock, main, pasteboard);
  };
}

std::optional<std::string> NotchMomentWindow::clipboardText() {
  const std::string text = TextTrimming::trimmed(
      QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString());
  // Text of nothing but whitespace counts as none.
  if (text.empty())
    return std::nullopt;
  return text;
}

void NotchMomentWindow::setFrame(const ScreenRect& frame) {
  // The panel goes first, because the container and then the hosting view take their size from it.
  panel_->setScreenFrame(frame);
  container_->setGeometry(panel_->rect());
  hosting_->setGeometry(container_->rect());
}

void NotchMomentWindow::setCardSize(NotchMoment::Size size) {
  container_->setCardSize(size);
}

void NotchMomentWindow::setAllowsKey(bool allows) {
  panel_->setAllowsKey(allows);
}

void NotchMomentWindow::setIgnoresMouse(bool ignores) {
  panel_->setIgnoresMouse(ignores);
}

bool NotchMomentWindow::isVisible() const {
  return panel_->isVisible();
}

void NotchMomentWindow::orderFront(bool takeFocus) {
  panel_->orderFront(takeFocus);
}

void NotchMomentWindow::orderOut() {
  panel_->orderOut();
}

} // namespace orv
