/*
 * Builds one take's window as nested widgets, panel around container around hosting view around
 * recording view, and connects them. Expansion changes move the container's clickable area, and
 * changes in the drawn shape are passed to the panel. The constructor's order matters, since each
 * widget is handed to or measured by a later step.
 */
#include "app/dictation/take/views/FloatingPanelWindow.h"

#include "app/dictation/take/PanelGeometry.h"
#include "app/dictation/take/views/CapsuleMaskedHostingView.h"
#include "app/dictation/take/views/FloatingRecordingPanelView.h"
#include "app/dictation/take/views/PanelContentContainerView.h"
#include "app/dictation/take/views/TransparentPanel.h"

namespace orv {

FloatingPanelWindow::FloatingPanelWindow(FloatingPanelViewModel& model, PanelCallbacks callbacks,
                                         PanelSources sources, Clock& clock, Executor& main)
    : model_(model) {
  const ScreenRect size = PanelGeometry::panelSize(model.mode);
  panel = new TransparentPanel;
  panel->resize(int(size.width), int(size.height));
  container = new PanelContentContainerView(panel);
  container->setGeometry(0, 0, int(size.width), int(size.height));
  // The clickable area follows the card as it opens and closes.
  callbacks.onExpansionChanged = [this, report = callbacks.onExpansionChanged](bool expanded) {
    // The area moves first, so the owner's own callback, if there is one, already finds the new
    // one in place.
    updateInteractiveRect(expanded);
    if (report)
      report(expanded);
  };
  view =
      new FloatingRecordingPanelView(model, std::move(callbacks), std::move(sources), clock, main);
  hosting = new CapsuleMaskedHostingView(view, container);
  hosting->setGeometry(container->rect());
  view->onDrawnAreaChanged = [p = panel](const QRegion& area) { p->setDrawnRegion(area); };
  // Comes after the container has its size, because the area is computed from that width and
  // height.
  updateInteractiveRect(false);
  panel->setAlpha(0);
}

FloatingPanelWindow::~FloatingPanelWindow() {
  delete panel;
}

void FloatingPanelWindow::updateInteractiveRect(bool expanded) {
  container->setInteractiveRect(
      PanelGeometry::interactiveRect(model_, expanded, container->width(), container->height()));
}

} // namespace orv
