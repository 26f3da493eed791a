// One scripted meeting replayed through the live panel window on the offscreen platform:
// preparing, recording, finalising, awaiting review, running, completed, each drawn to a PNG.
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingPanelController.h"
#include "app/meetings/panel/views/MeetingLivePanel.h"
#include "app/meetings/panel/views/MeetingReviewView.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "base/ManualClock.h"
#include "base/NotificationCenter.h"
#include "platform/paste/ScriptedPasteboard.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/ScriptedScreens.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <filesystem>

namespace orv {
namespace {

// Qt allows one QApplication per process and needs it before any widget, so the first call builds
// it and later calls return the same object. It is never deleted. The argument count and array are
// static because QApplication keeps references to them for its whole life.
QApplication& replayApp() {
  static int argc = 1;
  static char name[] = "orv-meeting-replay-test";
  static char* argv[] = {name, nullptr};
  static auto* application = [] {
    auto* a = new QApplication(argc, argv);
    testing::pinDejaVuFonts();
    return a;
  }();
  return *application;
}

TEST(MeetingPanelReplay, AScriptedMeetingGoesThroughEveryPhase) {
  replayApp();
  // Pins the motion setting, so the run does not depend on the machine it runs on.
  ReduceMotion::setReader([] { return false; });
  ManualClock clock;
  NotificationCenter center(clock);
  ScriptedPasteboard pasteboard;
  ScriptedScreens screens;
  Screen screen;
  screen.frame = {0, 0, 1440, 900};
  screen.visibleFrame = {0, 25, 1440, 875};
  screens.setScreens({screen});
  auto model = std::make_shared<MeetingLiveModel>();
  MeetingPanelController controller(
      model, {screens, clock, clock,
              MeetingLivePanel::factory({clock, clock, pasteboard, center, nullptr})});
  // The process id keeps runs that overlap on one machine from writing into each other's folder.
  const auto folder =
      std::filesystem::temp_directory_path() / ("orv-panel-replay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);

  std::vector<QImage> shots;
  // Events are pumped first so that the new phase reaches the widgets. The manual clock then moves
  // one second, which lets timed work finish without a real wait, and only then is the image
  // taken. Each call therefore costs one second of scripted time.
  auto snap = [&](const std::string& name) {
    for (int i = 0; i < 4; ++i)
      QApplication::processEvents();
    clock.advanceSeconds(1);
    auto* panel = static_cast<MeetingLivePanel*>(controller.panel());
    const QImage image = panel->grab().toImage();
    EXPECT_EQ(image.size(), QSize(380, 843)) << name;
    EXPECT_TRUE(image.save(QString::fromStdString((folder / (name + ".png")).string())));
    shots.push_back(image);
  };

  model->phase.set(MeetingSessionPhase::preparing);
  controller.show();
  snap("preparing");
  // The clock already stands one second on from the first snapshot, so the start is read from it
  // here. The recording image is drawn one second into the meeting.
  model->startedAt.set(clock.wallNow());
  model->phase.set(MeetingSessionPhase::recording);
  snap("recording");
  model->phase.set(MeetingSessionPhase::finalising);
  snap("finalising");
  MeetingReviewQuestion q;
  q.id = "q";
  q.text = "Change the retry limit?";
  q.answer = MeetingAnswer::yes;
  MeetingReviewCard card;
  card.id = "c";
  card.projectName = "Checkout";
  card.task = "Cap retries at two";
  card.questions = {q};
  card.chosenRepoPath = "/code/checkout";
  model->reviewCards.set({card});
  model->phase.set(MeetingSessionPhase::awaitingReview);
  snap("awaiting-review");
  // This pointer is used again after the running and completed phases, so the review widget has to
  // survive those changes.
  auto* review = static_cast<MeetingLivePanel*>(controller.panel())->view()->review();
  EXPECT_EQ(review->sendTitle(), "Send to Claude Code");
  EXPECT_TRUE(review->canSend());
  MeetingAgentJob job;
  job.id = "j";
  job.cardID = "c";
  job.repoPath = "/code/checkout";
  job.status = MeetingAgentJobStatus::running;
  model->jobs.set({job});
  model->phase.set(MeetingSessionPhase::running);
  snap("running");
  job.status = MeetingAgentJobStatus::succeeded;
  // The model holds its own copy of the job, so changing the local one shows nothing until the
  // list is set again.
  model->jobs.set({job});
  model->phase.set(MeetingSessionPhase::completed);
  snap("completed");
  EXPECT_EQ(review->jobsSubtitle(), "Jobs completed");

  // Each phase draws something different from the one before.
  for (size_t i = 1; i < shots.size(); ++i)
    EXPECT_NE(shots[i], shots[i - 1]) << i;
  // Escape in the panel hides it.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The event goes to the review inside the panel, not to the window itself. Hiding begins at
  // once, but the panel stays visible until the clock moves on.
  QApplication::sendEvent(review, &escape);
  EXPECT_TRUE(controller.isHiding());
  clock.advanceSeconds(1);
  EXPECT_FALSE(controller.panel()->isVisible());
  // Failed EXPECT checks do not end the test, so the folder is removed after those too.
  std::filesystem::remove_all(folder);
}

} // namespace
} // namespace orv
