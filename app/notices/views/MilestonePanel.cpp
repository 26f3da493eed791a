/*
 * Owns the window that shows the celebration view and connects it to the controller. attach gives
 * the controller two callbacks that share one slot; the first show fills it, and later
 * celebrations use the same window again. The view follows the model by itself, so show and hide
 * deal only with the window.
 */
#include "app/notices/views/MilestonePanel.h"

#include "app/notch/views/NotchPanel.h"
#include "app/notices/views/MilestoneCelebrationView.h"
#include "app/notices/views/NoticeCardWindow.h"

#include <memory>

namespace orv {

// The view is created as a child of the panel, so panel_ has to be initialised first, which its
// place before view_ in the class ensures.
MilestonePanel::MilestonePanel(MilestoneCelebrationModel& model, Clock& clock,
                               std::function<bool()> reduceMotion)
    : panel_(new NotchPanel),
      view_(new MilestoneCelebrationView(model, clock, std::move(reduceMotion), panel_)) {
  panel_->setWindowTitle("Orvindle recording milestone");
  panel_->resize(328, 118);
  view_->setGeometry(0, 0, 328, 118);
  panel_->setIgnoresMouse(true);
  // Without a compositing manager the window shows only the card (it rises within 18 points).
  panel_->setDrawnRegion(
      roundedCardRegion(MilestoneCelebrationView::cardRect().adjusted(0, 0, 0, 18)));
}

MilestonePanel::~MilestonePanel() {
  // Deleting the panel also deletes the view, its child.
  delete panel_;
}

void MilestonePanel::show(const ScreenRect& frame) {
  panel_->setScreenFrame(frame);
  panel_->setAlpha(1);
  panel_->showWithoutActivating();
  panel_->raise();
}

void MilestonePanel::hide() {
  panel_->hide();
}

bool MilestonePanel::isVisible() const {
  return panel_->isVisible();
}

void MilestonePanel::attach(MilestoneCelebrationController& controller, Clock& clock,
                            std::function<bool()> reduceMotion) {
  // Made at the first celebration and kept for the process.
  auto panel = std::make_shared<std::unique_ptr<MilestonePanel>>();
  auto& env = controller.environment();
  // Both callbacks hold the slot through the shared pointer, so hide sees a panel that show made
  // later. The controller and clock are captured by reference and have to outlive the callbacks.
  env.showPanel = [panel, &controller, &clock, reduceMotion](const ScreenRect& frame) {
    if (!*panel)
      *panel = std::make_unique<MilestonePanel>(controller.model(), clock, reduceMotion);
    (*panel)->show(frame);
  };
  // Hiding before the first celebration finds the slot empty and does nothing.
  env.hidePanel = [panel] {
    if (*panel)
      (*panel)->hide();
  };
}

} // namespace orv
