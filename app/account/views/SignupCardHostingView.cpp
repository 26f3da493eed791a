/*
 * Fills a see-through widget edge to edge with the given content view; with a null root it stays
 * empty.
 */
#include "app/account/views/SignupCardHostingView.h"

#include <QVBoxLayout>

namespace orv {

SignupCardHostingView::SignupCardHostingView(QWidget* root, QWidget* parent)
    : QWidget(parent), root_(root) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (root)
    layout->addWidget(root);
}

} // namespace orv
