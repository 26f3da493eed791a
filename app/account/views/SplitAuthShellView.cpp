/*
 * Draws the two-panel card and places the caller's form over its right panel. Painting and placing
 * both use metrics(), so the form stays lined up with the panel at any window size. No layout
 * manager holds the form, so placeContent runs again on each resize and each LayoutRequest.
 */
#include "app/account/views/SplitAuthShellView.h"

#include "app/account/views/AuthPainting.h"
#include "app/account/views/OrvindleWaveBars.h"
#include "app/design/Theme.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace orv {
namespace {
constexpr double shellCardRadius = 22;
} // namespace

SplitAuthShellView::SplitAuthShellView(QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
  setObjectName("SplitAuthShellView");
  // The form inside takes the dark values too: its widgets read this palette.
  QPalette dark = palette();
  dark.setColor(QPalette::Window, AuthPainting::dark(Theme::background));
  dark.setColor(QPalette::Base, AuthPainting::dark(Theme::fieldFill));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::Highlight, AuthPainting::dark(Theme::accent));
  dark.setColor(QPalette::HighlightedText, Qt::black);
  setPalette(dark);
  if (content_) {
    // setParent hides the widget, so it has to be shown again.
    content_->setParent(this);
    content_->show();
  }
}

AuthShellMetrics::Layout SplitAuthShellView::metrics() const {
  return AuthShellMetrics::layout(width(), height());
}

void SplitAuthShellView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeContent();
}

bool SplitAuthShellView::event(QEvent* event) {
  // Posted when the form calls updateGeometry; without this the form would keep its old height
  // until the next resize.
  if (event->type() == QEvent::LayoutRequest)
    placeContent();
  return QWidget::event(event);
}

void SplitAuthShellView::placeContent() {
  if (!content_)
    return;
  auto m = metrics();
  int w = int(m.formWidth);
  // A form whose text wraps needs its height worked out for this exact width.
  int h =
      content_->hasHeightForWidth() ? content_->heightForWidth(w) : content_->sizeHint().height();
  h = std::min(h, int(m.cardHeight));
  double rightLeft = AuthShellMetrics::margin + m.leftWidth;
  // Centres the form in the right panel: with a rightWidth of 700 and a formWidth of 600 it starts
  // 50 in from the panel's left edge.
  double x = rightLeft + (m.rightWidth - m.formWidth) / 2;
  double y = AuthShellMetrics::margin + (m.cardHeight - h) / 2;
  // A widget without a size hint reports a height of -1, which is raised to 0 here.
  content_->setGeometry(int(x), int(y), w, std::max(0, h));
}

void SplitAuthShellView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), AuthPainting::dark(Theme::background));
  auto m = metrics();
  if (m.cardWidth <= 0 || m.cardHeight <= 0)
    return;
  QRectF card(AuthShellMetrics::margin, AuthShellMetrics::margin, m.cardWidth, m.cardHeight);
  // Drawn before the clip is set, since the shadow falls outside the card.
  AuthPainting::shadow(painter, card, shellCardRadius, QColor::fromRgbF(0, 0, 0, 0.65f), 28,
                       QPointF(0, 12));
  QPainterPath shape = AuthPainting::rounded(card, shellCardRadius);
  painter.save();
  // Cuts the square panel fills to the card's rounded corners; the restore below lifts the clip
  // before the outline is drawn.
  painter.setClipPath(shape);
  QRectF left(card.topLeft(), QSizeF(m.leftWidth, m.cardHeight));
  QRectF right(QPointF(left.right(), card.top()), QSizeF(m.rightWidth, m.cardHeight));
  painter.fillRect(left, AuthPainting::dark(Theme::background));
  painter.fillRect(right, AuthPainting::dark(Theme::surface));
  OrvindleWaveBars::paint(painter, left.center(), m.waveHeight, AuthPainting::dark(Theme::accent));
  painter.fillRect(QRectF(left.right() - 1, left.top(), 1, left.height()),
                   AuthPainting::white(0.08));
  painter.restore();
  AuthPainting::innerOutline(painter, card, shellCardRadius, AuthPainting::white(0.14), 1.5);
}

} // namespace orv
