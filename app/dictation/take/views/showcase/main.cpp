// Shows the floating panel's pill and card side by side on the current X display, for
// screenshots: orv_panel_showcase [seconds] (default 10).
#include "app/dictation/take/views/FloatingPanelWindow.h"
#include "app/dictation/take/views/FloatingRecordingPanelView.h"
#include "app/dictation/take/views/TransparentPanel.h"
#include "base/ManualClock.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

using namespace orv;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // `std::atoi` gives 0 for text that isn't a number, and the panels then close as soon as the
  // event loop runs.
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  // Passed as both clock arguments of every panel and never advanced here, so whatever is timed by
  // it stays at its starting moment.
  ManualClock clock;
  const auto levelSource = [] { return 0.8f; };

  FloatingPanelViewModel pill;
  pill.destination = DestinationBadge::Model{{}, "Text Editor", {}, "Casual"};
  FloatingPanelViewModel card;
  card.isExpanded = true;
  card.state = FloatingPanelState::done;
  card.finalTranscript = "Send Sam the deck and book the meeting room for Friday morning.";
  MeetingAction email;
  email.title = "Email Sam the deck";
  email.app = MeetingAction::App::gmail;
  email.who = "Sam";
  MeetingAction event;
  event.title = "Book the room";
  event.app = MeetingAction::App::calendar;
  card.showActions({email, event}, false);
  FloatingPanelViewModel done;
  done.state = FloatingPanelState::done;

  // A plain backdrop, so areas the panels leave undrawn show.
  QWidget backdrop;
  backdrop.setStyleSheet("background: #8a9098");
  backdrop.setGeometry(0, 0, 1280, 1000);
  backdrop.setWindowFlags(Qt::FramelessWindowHint);
  backdrop.show();

  PanelSources sources;
  sources.audioLevel = levelSource;
  FloatingPanelWindow a(pill, {}, sources, clock, clock);
  FloatingPanelWindow b(card, {}, sources, clock, clock);
  FloatingPanelWindow c(done, {}, sources, clock, clock);
  // Frames are bottom-up, so y is the distance from the primary screen's bottom to the panel's
  // lower edge. On a screen 1000 high, 600 with a height of 260 puts the top at 1000 - 600 - 260 =
  // 140, and the third panel's 300 puts it at 440, below the first.
  a.panel->setScreenFrame({100, 600, 520, 260});
  b.panel->setScreenFrame({700, 600, 520, 260});
  c.panel->setScreenFrame({100, 300, 520, 260});
  for (FloatingPanelWindow* w : {&a, &b, &c}) {
    w->panel->setAlpha(1);
    w->panel->showWithoutActivating();
    w->view->settle();
  }
  b.updateInteractiveRect(true);
  // The timer starts counting before `exec` but can fire only inside it; the default of 10 becomes
  // 10000 ms.
  QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
  return app.exec();
}
