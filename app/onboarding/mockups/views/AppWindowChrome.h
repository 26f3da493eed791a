#pragma once

#include "app/onboarding/mockups/AppScreenKind.h"

#include <QColor>
#include <QRectF>

#include <functional>

class QPainter;

namespace orv {

// The rounded window around a mock screen: the chat title bar for the chat kind, the browser
// top for the others, then the content over the kind's background; a hairline border, a top
// highlight and two soft shadows. The bars keep their heights whatever the size; the content
// takes the rest. The shadows fall outside `window`: a caller that wants them whole leaves
// room around it.
struct AppWindowChrome {
  // Draws the content in the rectangle it is given (already clipped to it).
  using Content = std::function<void(QPainter&, const QRectF&)>;

  static double topBarHeight(AppScreenKind kind);
  static QColor contentBackground(AppScreenKind kind);
  // The content's rectangle in `window`.
  static QRectF contentRect(const QRectF& window, AppScreenKind kind);
  static void paint(QPainter& painter, const QRectF& window, AppScreenKind kind,
                    const Content& content);
};

} // namespace orv
