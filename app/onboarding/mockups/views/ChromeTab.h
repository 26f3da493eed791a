#pragma once

#include "app/onboarding/mockups/AppScreenKind.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace orv {

// The one open tab of the mock browser: the kind's icon, its title (cut at its tail with an
// ellipsis when wider than 152 points) and a close button, on a white tab shape.
struct ChromeTab {
  static constexpr QSizeF size{232, 34};
  static constexpr double titleRoom = 152;
  static QString title(AppScreenKind kind);
  // The demo account's address in the mail tab's title.
  static QString demoAccount();
  static void paint(QPainter& painter, const QRectF& tab, AppScreenKind kind);
};

} // namespace orv
