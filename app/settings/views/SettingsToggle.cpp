#include "app/settings/views/SettingsToggle.h"

#include "app/dictation/take/views/Palette.h"

#include <QPainter>

namespace orv {

SettingsToggle::SettingsToggle(const QString& accessibleName, bool on, QWidget* parent)
    : QAbstractButton(parent) {
  setCheckable(true);
  setChecked(on);
  setFixedSize(sizeHint());
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(accessibleName);
}

void SettingsToggle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool dark = Palette::isDark(*this);
  const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(isChecked() ? Palette::accent.resolved(dark)
                               : Palette::panelFill.resolved(dark));
  painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  const double knob = track.height() - 4;
  const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
  painter.setBrush(QColor(Qt::white));
  painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

} // namespace orv
