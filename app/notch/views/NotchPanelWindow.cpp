/*
 * Binds the pill controller's panel interface to three nested widgets: the panel, a container
 * inside it and the pill view inside the container. Frame, mouse and ordering calls go to the
 * panel, and the interactive rectangle to the container. The view exists from installContent() on,
 * and what it reports as drawn becomes the panel's drawn region.
 */
#include "app/notch/views/NotchPanelWindow.h"

#include "app/dictation/take/views/PanelContentContainerView.h"
#include "app/notch/views/NotchPanel.h"
#include "app/notch/views/NotchPillView.h"

namespace orv {

NotchPanelWindow::NotchPanelWindow(const ScreenRect& frame, PanelSources sources, Clock& clock,
                                   Executor& main)
    : sources_(std::move(sources)), clock_(clock), main_(main), panel_(new NotchPanel),
      container_(new PanelContentContainerView(panel_)) {
  panel_->setScreenFrame(frame);
  container_->setGeometry(panel_->rect());
}

NotchPanelWindow::~NotchPanelWindow() {
  delete panel_; // owns the content
}

NotchPillController::PanelFactory NotchPanelWindow::factory(PanelSources sources, Clock& clock,
                                                            Executor& main) {
  // Clock and executor are captured by reference and must outlive the factory and its windows; the
  // sources are copied for each window.
  return [sources = std::move(sources), &clock, &main](const ScreenRect& frame) {
    return std::make_shared<NotchPanelWindow>(frame, sources, clock, main);
  };
}

void NotchPanelWindow::installContent(const NotchPillController::Content& content) {
  // The old view goes before its successor is built; on the first call this deletes null, which
  // does nothing.
  delete view_;
  container_->setGeometry(panel_->rect());
  view_ = new NotchPillView(content, sources_, clock_, main_, container_);
  view_->setGeometry(container_->rect());
  view_->onDrawnAreaChanged = [this](const QRegion& area) { panel_->setDrawnRegion(area); };
  view_->show();
}

void NotchPanelWindow::releaseModel() {
  // Before installContent() there is no view to release.
  if (view_)
    view_->releaseModel();
}

ScreenRect NotchPanelWindow::frame() const {
  return panel_->screenFrame();
}

void NotchPanelWindow::setFrame(const ScreenRect& frame) {
  panel_->setScreenFrame(frame);
}

void NotchPanelWindow::setInteractiveRect(const ScreenRect& rect) {
  container_->setInteractiveRect(rect);
}

void NotchPanelWindow::setIgnoresMouse(bool ignores) {
  panel_->setIgnoresMouse(ignores);
}

void NotchPanelWindow::orderFront() {
  panel_->showWithoutActivating();
  panel_->raise();
}

void NotchPanelWindow::close() {
  panel_->hide();
}

} // namespace orv
