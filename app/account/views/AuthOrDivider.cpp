#include "app/account/views/AuthOrDivider.h"

#include "app/account/views/AuthPainting.h"
#include "app/dictation/take/views/Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace orv {
namespace {
constexpr double spacing = 12;
QFont wordFont() {
  return Palette::font(12, QFont::Normal);
}
} // namespace

AuthOrDivider::AuthOrDivider(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFocusPolicy(Qt::NoFocus);
}

QSize AuthOrDivider::sizeHint() const {
  return {200, int(std::ceil(QFontMetricsF(wordFont()).height()))};
}

void AuthOrDivider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QString word = QStringLiteral("or");
  double wordWidth = AuthPainting::textWidth(wordFont(), word);
  double line = std::max(0.0, (width() - wordWidth - 2 * spacing) / 2);
  double y = std::floor(height() / 2.0);
  painter.fillRect(QRectF(0, y, line, 1), AuthPainting::white(0.12));
  painter.fillRect(QRectF(width() - line, y, line, 1), AuthPainting::white(0.12));
  painter.setFont(wordFont());
  painter.setPen(AuthPainting::white(0.4));
  painter.drawText(QRectF(line + spacing, 0, wordWidth + 1, height()), Qt::AlignCenter, word);
}

} // namespace orv
