/*
 * Draws a small sidebar icon by hand and runs a stored callback when the button is clicked.
 * Pointer events set one hover flag and ask for a repaint, and painting reads that flag to pick
 * the icon's colour.
 */
#include "app/meetings/prompt/views/LivePanelButton.h"

#include "app/dictation/take/views/Palette.h"

#include <QPainter>

namespace orv {

LivePanelButton::LivePanelButton(std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action)) {
  setFixedSize(24, 24);
  setFocusPolicy(Qt::NoFocus);
  setToolTip("Show panel");
  setAccessibleName("Show panel");
  setAttribute(Qt::WA_Hover);
  connect(this, &QAbstractButton::clicked, this, [this] {
    // Calling an empty std::function throws, so a button built without an action just ignores the
    // click.
    if (action_)
      action_();
  });
}

void LivePanelButton::enterEvent(QEnterEvent* event) {
  isHovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void LivePanelButton::leaveEvent(QEvent* event) {
  isHovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void LivePanelButton::hideEvent(QHideEvent* event) {
  // A button that went away under the pointer comes back unhovered.
  isHovered_ = false;
  QAbstractButton::hideEvent(event);
}

void LivePanelButton::paintEvent(QPaintEvent*) {
  // "sidebar.right": a rounded window outline with a panel along its right side.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = (isHovered_ ? Palette::textPrimary : Palette::textSecondary).dark;
  const QRectF frame(5, 6.5, 14, 11);
  p.setPen(QPen(color, 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(frame, 2.5, 2.5);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // The frame's right edge is at 5 + 14 = 19, so the divider starts at x = 14. The 0.7 inset is
  // half the 1.4 pen, which keeps the divider within the outline.
  p.drawRect(QRectF(frame.right() - 5, frame.top() + 0.7, 1.4, frame.height() - 1.4));
  for (double y : {frame.top() + 3, frame.top() + 5.5})
    p.drawRect(QRectF(frame.right() - 3, y, 1.6, 1));
}

} // namespace orv
