#pragma once

#include "app/onboarding/mockups/AppScreenKind.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace orv {

// The top of the mock browser, 76 points high: the tab strip (window buttons, the kind's tab,
// new tab, tab list) over the toolbar (back, forward, reload, the address, extensions, the
// profile avatar, the menu).
struct ChromeBrowserTop {
  static constexpr double height = 76;
  // Host and path of the kind's page.
  static QString address(AppScreenKind kind);
  // The address field's frame in a top of width `width` at the origin.
  static QRectF omniboxFrame(double width);
  static void paint(QPainter& painter, const QRectF& top, AppScreenKind kind);
};

} // namespace orv
