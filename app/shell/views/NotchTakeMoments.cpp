/*
 * Creates the moment controller when it is first needed and passes the take's requests on to it.
 * Every entry point goes through controller(), so whichever call comes first also does the set-up
 * and installs the shared instance.
 */
#include "app/shell/views/NotchTakeMoments.h"

#include "app/notch/NotchMomentController.h"
#include "app/notch/NotchPillController.h"
#include "app/notch/views/NotchMomentWindow.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/X11Screens.h"

namespace orv {

NotchTakeMoments::NotchTakeMoments() = default;

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// deleting them needs the full types.
NotchTakeMoments::~NotchTakeMoments() = default;

NotchMomentController& NotchTakeMoments::controller() {
  if (!controller_) {
    // Made before the controller, which is handed a reference to it; the member order also
    // destroys the controller first.
    screens_ = std::make_unique<X11Screens>();
    SettingsStore& settings = SettingsStore::standard();
    controller_ = std::make_unique<NotchMomentController>(NotchMomentController::Environment{
        *screens_, MainExecutor::shared(), Clock::system(), NotificationCenter::defaultCenter(),
        settings, WorkerPool::shared(), std::make_shared<VoiceSampleImporter>(),
        NotchMomentWindow::factory(Clock::system(), MainExecutor::shared(),
                                   &NotchMomentWindow::clipboardText),
        &NotchPillController::isVisible, &ReduceMotion::isOn});
    NotchMomentController::setShared(controller_.get());
  }
  return *controller_;
}

void NotchTakeMoments::openTeach() {
  // The reset comes before the card is shown; showTeach() below passes straight on without it.
  controller().model().resetTeach();
  controller().show(NotchMoment::teach(), std::nullopt);
}

void NotchTakeMoments::checkStreak() {
  controller().checkStreak();
}

void NotchTakeMoments::armNotYou(std::function<void()> undo, double window) {
  controller().armNotYou(std::move(undo), window);
}

void NotchTakeMoments::clearNotYou() {
  controller().clearNotYou();
}

void NotchTakeMoments::showTeach() {
  controller().showTeach();
}

} // namespace orv
