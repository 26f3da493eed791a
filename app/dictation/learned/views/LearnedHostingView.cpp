#include "app/dictation/learned/views/LearnedHostingView.h"

#include <QResizeEvent>

namespace orv {

LearnedHostingView::LearnedHostingView(QWidget* root, QWidget* parent)
    : QWidget(parent), root_(root) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  root_->setParent(this);
  root_->setGeometry(rect());
}

void LearnedHostingView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  root_->setGeometry(rect());
}

} // namespace orv
