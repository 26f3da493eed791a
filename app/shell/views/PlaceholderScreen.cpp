/*
 * Shows a centred name and a wrapping detail text, with buttons stacked beneath them, on the app's
 * background colour. The constructor builds one vertical layout, and addAction later inserts into
 * that same layout, relying on its last item being a stretch.
 */
#include "app/shell/views/PlaceholderScreen.h"

#include "app/design/AppColor.h"
#include "app/design/AppFont.h"
#include "app/design/views/QtTokens.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

PlaceholderScreen::PlaceholderScreen(const QString& name, const QString& detail, QWidget* parent)
    : QWidget(parent), name_(name) {
  setObjectName(name);
  auto* layout = new QVBoxLayout(this);
  // This stretch and the one at the end share the spare height, which keeps the block vertically
  // centred.
  layout->addStretch();
  auto* title = new QLabel(name, this);
  title->setObjectName("title");
  title->setFont(toQFont(AppFont::pageTitle));
  title->setAlignment(Qt::AlignCenter);
  detail_ = new QLabel(detail, this);
  detail_->setFont(toQFont(AppFont::body));
  detail_->setAlignment(Qt::AlignCenter);
  detail_->setWordWrap(true);
  layout->addWidget(title);
  layout->addSpacing(8);
  layout->addWidget(detail_);
  layout->addStretch();
}

void PlaceholderScreen::setDetail(const QString& detail) {
  detail_->setText(detail);
}

void PlaceholderScreen::addAction(const QString& title, std::function<void()> action) {
  if (!action)
    return;
  auto* button = new QPushButton(title, this);
  button->setObjectName(title);
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  // Index count() - 1 is just before the closing stretch: with the constructor's five items the
  // first button goes in at 4, and a second one at 5, below the first.
  layout->insertWidget(layout->count() - 1, button, 0, Qt::AlignHCenter);
  connect(button, &QPushButton::clicked, this, [action] { action(); });
}

void PlaceholderScreen::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), toQColor(AppColor::background));
}

} // namespace orv
