/*
 * Paints a thin line at half the palette colour's opacity and lets mouse events through.
 */
#include "app/settings/views/SettingsDivider.h"

#include "app/dictation/take/views/Palette.h"

#include <QPainter>

namespace orv {

SettingsDivider::SettingsDivider(QWidget* parent) : QWidget(parent) {
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsDivider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor colour = Palette::hairline.resolved(Palette::isDark(*this));
  colour.setAlphaF(colour.alphaF() * 0.5f);
  painter.fillRect(QRectF(16, 0, std::max(0, width() - 16), 0.5), colour);
}

} // namespace orv
