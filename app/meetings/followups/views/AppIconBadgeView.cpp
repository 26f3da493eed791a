/*
 * Wraps an AppIconBadge in a widget: the badge supplies both the accessible name and, centred in
 * the widget, everything that gets painted.
 */
#include "app/meetings/followups/views/AppIconBadgeView.h"

#include <QPainter>

namespace orv {

AppIconBadgeView::AppIconBadgeView(MeetingAction::App app, double size, QWidget* parent)
    : QWidget(parent), badge_{app, size} {
  setFixedSize(int(size), int(size));
  setAccessibleName(QString::fromStdString(badge_.accessibleName()));
}

void AppIconBadgeView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  badge_.paint(p, QRectF(rect()).center());
}

} // namespace orv
