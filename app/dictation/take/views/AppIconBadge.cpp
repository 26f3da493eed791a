#include "app/dictation/take/views/AppIconBadge.h"

#include "app/dictation/take/views/MeetingActionIcon.h"
#include "app/dictation/take/views/Palette.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orv {
namespace {

QColor colourOf(MeetingAction::App app) {
  using App = MeetingAction::App;
  switch (app) {
  case App::gmail:
    return QColor(0xEA, 0x43, 0x35);
  case App::outlook:
    return QColor(0x0F, 0x6C, 0xBD);
  case App::whatsapp:
    return QColor(0x25, 0xD3, 0x66);
  case App::sms:
    return QColor(0x34, 0xC7, 0x59);
  case App::slack:
    return QColor(0x4A, 0x15, 0x4B);
  case App::reminders:
    return QColor(0xFF, 0x95, 0x00);
  case App::orvindle:
    return QColor(0x75, 0xBC, 0x0D);
  case App::appleNotes:
    return QColor(0xF5, 0xC5, 0x18);
  case App::calendar:
    return QColor(0xE5, 0x39, 0x35);
  case App::files:
    return QColor(0x1E, 0x88, 0xE5);
  case App::unknown:
    return QColor(0x8E, 0x8E, 0x93);
  }
  return QColor(0x8E, 0x8E, 0x93);
}

} // namespace

void AppIconBadge::paint(QPainter& painter, const QPointF& centre) const {
  const QRectF square(centre.x() - size / 2, centre.y() - size / 2, size, size);
  if (const QIcon icon = MeetingActionIcon::icon(app); !icon.isNull()) {
    const int pixels = int(std::ceil(size * painter.device()->devicePixelRatioF()));
    const QPixmap pixmap = icon.pixmap(pixels, pixels);
    painter.drawPixmap(square, pixmap, QRectF(pixmap.rect()));
    return;
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(square, size * 0.25, size * 0.25);
  painter.fillPath(path, colourOf(app));
  const QString initial = QString::fromStdString(MeetingAction::displayName(app)).left(1);
  painter.setFont(Palette::font(size * 0.55, QFont::Bold));
  painter.setPen(Qt::white);
  painter.drawText(square, Qt::AlignCenter, initial);
  painter.restore();
}

} // namespace orv
