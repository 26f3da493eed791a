// A take's review card alone on the current X display, placed where a take puts it on the main
// screen, for the tests at scaled screens. Once it is shown and drawn it prints, in Qt's logical
// top-down pixels:
//   window <X window id>
//   frame <x> <y> <width> <height>      the panel's window, global
//   drawn <x> <y> <width> <height>      what the card draws, in the window
//   confirm <x> <y>                     the centre of its ✓, in the window
//   ratio <device pixel ratio>
//   ready
// and "confirmed" for each press of its ✓. It runs until it is ended.
#include "app/dictation/take/PanelGeometry.h"
#include "app/dictation/take/views/FloatingPanelWindow.h"
#include "app/dictation/take/views/FloatingRecordingPanelView.h"
#include "app/dictation/take/views/TransparentPanel.h"
#include "base/ManualClock.h"
#include "platform/screens/X11Screens.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

using namespace orv;

namespace {

void print(const char* format, auto... values) {
  std::printf(format, values...);
  std::fflush(stdout);
}

QRectF confirmRect(const FloatingRecordingPanelView& view) {
  for (const PanelHitTarget& t : view.hitTargets())
    if (t.accessibleName == "Confirm and paste dictation")
      return t.rect;
  return {};
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ManualClock clock;
  FloatingPanelViewModel model;
  model.isExpanded = true;
  model.state = FloatingPanelState::reviewing;
  model.finalTranscript = "Send Sam the deck and book the meeting room for Friday morning.";
  PanelCallbacks callbacks;
  callbacks.onConfirm = [] { print("confirmed\n"); };
  FloatingPanelWindow window(model, callbacks, {}, clock, clock);
  QRegion drawn;
  window.view->onDrawnAreaChanged = [&drawn, panel = window.panel](const QRegion& area) {
    drawn = area;
    panel->setDrawnRegion(area);
  };
  const auto screen = X11Screens::shared().mainScreen();
  if (!screen)
    return 1;
  const ScreenRect size = PanelGeometry::panelSize(model.mode);
  window.panel->setScreenFrame(
      PanelGeometry::frame(PanelGeometry::anchor(screen->visibleFrame), size.width, size.height));
  window.panel->setAlpha(1);
  window.panel->showWithoutActivating();
  window.view->settle();
  window.updateInteractiveRect(true);

  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &app, [&] {
    const QRectF confirm = confirmRect(*window.view);
    if (!window.panel->isVisible() || confirm.isEmpty() || drawn.isEmpty())
      return;
    poll.stop();
    const QRect g = window.panel->geometry();
    const QRect d = drawn.boundingRect();
    const QPointF c = window.view->mapTo(window.panel, confirm.center().toPoint());
    print("window %lu\n", static_cast<unsigned long>(window.panel->winId()));
    print("frame %d %d %d %d\n", g.x(), g.y(), g.width(), g.height());
    print("drawn %d %d %d %d\n", d.x(), d.y(), d.width(), d.height());
    print("confirm %d %d\n", int(c.x()), int(c.y()));
    print("ratio %g\n", window.panel->devicePixelRatioF());
    print("ready\n");
  });
  poll.start(20);
  return app.exec();
}
