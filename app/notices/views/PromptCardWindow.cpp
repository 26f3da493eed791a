/*
 * Puts the verification card on screen by joining a panel, which handles stacking, focus and
 * fading, to the view drawn in it. The controller gets such windows through the factory and then
 * drives them through the PromptPanel calls.
 */
#include "app/notices/views/PromptCardWindow.h"

#include "app/notch/views/NotchMomentPanel.h"
#include "app/notices/views/NoticeCardWindow.h"
#include "app/notices/views/PillPromptView.h"

namespace orv {

// The panel is declared before the view, so it already exists when the view's constructor receives
// it.
PromptCardWindow::PromptCardWindow(PillPromptController& controller, Executor& main, Clock& clock,
                                   std::function<bool()> reduceMotion)
    : clock_(clock), panel_(new NotchMomentPanel),
      view_(new PillPromptView(controller, main, clock, std::move(reduceMotion), panel_)) {
  panel_->setWindowTitle("Orvindle");
  panel_->resize(500, 246);
  view_->setGeometry(0, 0, 500, 246);
  panel_->setInteractiveRect(PillPromptView::cardRect());
  panel_->setDrawnRegion(roundedCardRegion(PillPromptView::cardRect()));
  panel_->setAllowsKey(true);
}

PromptCardWindow::~PromptCardWindow() {
  delete panel_;
}

void PromptCardWindow::setFrame(const ScreenRect& frame) {
  panel_->setScreenFrame(frame);
}

bool PromptCardWindow::isVisible() const {
  return panel_->isVisible();
}

void PromptCardWindow::bringToFront() {
  panel_->orderFront(true);
  view_->focusCode();
}

void PromptCardWindow::fadeInAsKey(double seconds) {
  panel_->orderFront(true);
  view_->focusCode();
  // Only whether `seconds` is above zero counts; its value is not passed on to the panel.
  if (seconds > 0) {
    panel_->setAlpha(0);
    panel_->fadeIn(clock_);
  }
}

void PromptCardWindow::fadeOut(double seconds, std::function<void()> done) {
  if (seconds > 0)
    return panel_->fadeOut(clock_, std::move(done));
  // Without a fade, `done` runs before this call returns, and an empty one is skipped.
  panel_->setAlpha(0);
  if (done)
    done();
}

void PromptCardWindow::orderOut() {
  panel_->orderOut();
}

PillPromptController::PanelFactory PromptCardWindow::factory(Executor& main, Clock& clock,
                                                             std::function<bool()> reduceMotion) {
  // `main` and `clock` are captured by reference and must outlive the factory and its windows;
  // `reduceMotion` is copied.
  return [&main, &clock, reduceMotion](PillPromptController& controller) {
    return std::make_shared<PromptCardWindow>(controller, main, clock, reduceMotion);
  };
}

} // namespace orv
