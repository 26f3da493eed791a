/*
 * Keeps the interactive rectangle in bottom-up coordinates and passes it on to the panel,
 * converted to top-down ones, whenever it is set or the view is resized.
 */
#include "app/dictation/take/views/PanelContentContainerView.h"

#include "app/dictation/take/views/TransparentPanel.h"

#include <QResizeEvent>

namespace orv {

PanelContentContainerView::PanelContentContainerView(TransparentPanel* panel)
    : QWidget(panel), panel_(panel) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

QRectF PanelContentContainerView::interactiveQtRect() const {
  const ScreenRect r = flippedRect(interactiveRect_, height());
  return {r.x, r.y, r.width, r.height};
}

void PanelContentContainerView::setInteractiveRect(const ScreenRect& rect) {
  interactiveRect_ = rect;
  // pos() shifts the rectangle from this view's coordinates to the panel's.
  panel_->setInteractiveRect(interactiveQtRect().translated(pos()));
}

void PanelContentContainerView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Direct child widgets are stretched over the whole view.
  for (QObject* child : children())
    if (auto* w = qobject_cast<QWidget*>(child))
      w->setGeometry(rect());
  // The conversion depends on the height, so the same stored rectangle has to be sent again after
  // a resize or the panel would keep an outdated area.
  setInteractiveRect(interactiveRect_);
}

} // namespace orv
