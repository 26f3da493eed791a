/*
 * Draws a capsule button and runs the given callback when it is clicked. The size hint and the
 * painting both use titleFont(), so the measured width fits the drawn title.
 */
#include "app/styles/views/FirstUseButton.h"

#include "app/dictation/take/views/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {

namespace {

QFont titleFont() {
  return Palette::font(14, QFont::DemiBold);
}

} // namespace

FirstUseButton::FirstUseButton(std::string title, bool primary, std::function<void()> action,
                               QWidget* parent)
    : QAbstractButton(parent), title_(std::move(title)), primary_(primary) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setText(QString::fromStdString(title_));
  // The connection owns the callback, so it lives no longer than the button. An empty one makes
  // the click do nothing.
  connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    if (action)
      action();
  });
}

QSize FirstUseButton::sizeHint() const {
  const QFontMetricsF metrics(titleFont());
  // Leaves 14 beside the title on either side and 7 above and below it.
  return QSizeF(metrics.horizontalAdvance(text()) + 28, metrics.height() + 14).toSize();
}

void FirstUseButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect());
  const QColor fill = primary_ ? QColor(190, 242, 100) : QColor(255, 255, 255, int(0.1 * 255));
  painter.setPen(Qt::NoPen);
  painter.setBrush(isDown() ? fill.darker(115) : fill);
  // A radius of half the height turns both ends into half circles at whatever size the layout
  // gives.
  painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  painter.setPen(primary_ ? Qt::black : Qt::white);
  painter.setFont(titleFont());
  painter.drawText(box, Qt::AlignCenter, text());
}

} // namespace orv
