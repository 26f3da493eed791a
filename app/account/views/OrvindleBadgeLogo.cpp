/*
 * Paints a white disc with a soft shadow and, on top of it, either a letter or three black bars.
 * Every measure is a fraction of the disc's size, so the badge scales as a whole. The widget is
 * larger than the disc, and the disc stays centred in it.
 */
#include "app/account/views/OrvindleBadgeLogo.h"

#include "app/account/views/AuthPainting.h"

#include <QPainter>
#include <cmath>

namespace orv {
namespace {
// Room around the disc for its shadow (blur 10, 4 down).
constexpr double shadowRoom = 14;
} // namespace

OrvindleBadgeLogo::OrvindleBadgeLogo(double size, Style style, QWidget* parent)
    : QWidget(parent), size_(size), style_(style) {
  setAttribute(Qt::WA_TranslucentBackground);
}

// The size hint depends on the size, so the layout must be told; a style change only needs a
// repaint.
void OrvindleBadgeLogo::setSize(double size) {
  size_ = size;
  updateGeometry();
  update();
}

void OrvindleBadgeLogo::setStyle(Style style) {
  style_ = style;
  update();
}

QSize OrvindleBadgeLogo::sizeHint() const {
  // The room counts on both sides: a 40-point disc asks for 68.
  int side = int(std::ceil(size_ + 2 * shadowRoom));
  return {side, side};
}

void OrvindleBadgeLogo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPointF c = QRectF(rect()).center();
  QRectF disc(c - QPointF(size_ / 2, size_ / 2), QSizeF(size_, size_));
  AuthPainting::shadow(painter, disc, size_ / 2, QColor::fromRgbF(0, 0, 0, 0.18f), 10,
                       QPointF(0, 4));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(disc);
  if (style_ == Style::monogram) {
    QFont font;
    // QFont accepts only pixel sizes above zero, hence the floor of 1 for tiny badges.
    font.setPixelSize(std::max(1, int(std::lround(0.54 * size_))));
    font.setWeight(QFont::Black);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(disc, Qt::AlignCenter, QStringLiteral("O"));
    return;
  }
  const double w = 0.11 * size_, g = 0.075 * size_, r = 0.05 * size_;
  const double heights[3] = {0.38 * size_, 0.54 * size_, 0.38 * size_};
  // Three bars and two gaps span 0.48 of the size, so at size 100 the first bar starts 24 left of
  // the centre.
  double x = c.x() - (3 * w + 2 * g) / 2;
  painter.setBrush(Qt::black);
  for (double h : heights) {
    painter.drawPath(AuthPainting::rounded(QRectF(x, c.y() - h / 2, w, h), r));
    x += w + g;
  }
}

} // namespace orv
