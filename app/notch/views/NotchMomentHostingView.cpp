/*
 * Takes the given root widget as its child and keeps it at its own full rectangle through resizes.
 */
#include "app/notch/views/NotchMomentHostingView.h"

namespace orv {

NotchMomentHostingView::NotchMomentHostingView(QWidget* root, QWidget* parent)
    : QWidget(parent), root_(root) {
  root_->setParent(this);
  root_->setGeometry(rect());
}

void NotchMomentHostingView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  root_->setGeometry(rect());
}

} // namespace orv
