/*
 * Makes the content a child, so Qt deletes it together with this widget, and stretches it over the
 * full area at each resize; the content must not be null.
 */
#include "app/dictation/take/views/CapsuleMaskedHostingView.h"

namespace orv {

CapsuleMaskedHostingView::CapsuleMaskedHostingView(QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  content_->setParent(this);
  content_->setAttribute(Qt::WA_TranslucentBackground);
}

void CapsuleMaskedHostingView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  content_->setGeometry(rect());
}

} // namespace orv
