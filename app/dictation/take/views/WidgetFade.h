#pragma once

#include <QEasingCurve>
#include <QPointF>

class QObject;
class QWidget;

namespace orv {

// Opacity fades of whole widgets: an opacity effect of its own on the widget, moved by an
// animation that is the widget's child named "fadeMotion" (a newer fade replaces a running one).
class WidgetFade {
public:
  // A cubic timing curve from (0, 0) to (1, 1) through the two control points.
  static QEasingCurve cubic(QPointF first, QPointF second);
  static QEasingCurve easeInOut(); // (0.42, 0), (0.58, 1)
  // Stops the owner's running animation of that name, if any, and lets it go; a later look-up
  // by the name no longer finds it.
  static void stopAnimation(QObject* owner, const char* name);

  // Fades `widget` in from transparent; the effect is removed once it is opaque.
  static void fadeIn(QWidget* widget, int milliseconds, const QEasingCurve& curve);
  // Takes `widget` out of input and fades it out before deleting it; at once without animation.
  static void fadeOutAndDelete(QWidget* widget, int milliseconds, const QEasingCurve& curve,
                               bool animate);
};

} // namespace orv
