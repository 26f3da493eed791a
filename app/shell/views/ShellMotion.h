#pragma once

#include <QEasingCurve>

#include <functional>

class QObject;
class QWidget;

namespace orv {

// The main window's transitions. The shell curve (a cubic timing curve through (0.22, 1) and
// (0.36, 1), 0.22 s) carries the sidebar's collapse and the page area's changes; the full-screen
// recording fades in and out over 0.25 s, easing in and out. Callers pass `animate` false under
// reduce motion, and the change is then applied at once. Each animation is a child of the widget
// it moves, named after what it does, and a newer change replaces a running one. The fades are
// `WidgetFade`'s.
class ShellMotion {
public:
  static constexpr int shellMilliseconds = 220;
  static constexpr int recordingMilliseconds = 250;
  static constexpr int hoverMilliseconds = 150;
  static QEasingCurve shellCurve();
  static QEasingCurve easeOut();

  // Moves `progress` (a member of `owner`, 0 off to 1 on) to `to` over the 0.15 s ease-out of a
  // hover, calling `apply` at each step; at once when `animate` is false.
  static void ease(QObject* owner, double& progress, double to, bool animate,
                   std::function<void()> apply);

  // Gives `sidebar` the fixed width `width`. A change that is not animated leaves a running
  // animation alone when it already goes to that width.
  static void resizeSidebar(QWidget* sidebar, int width, bool animate);
};

} // namespace orv
