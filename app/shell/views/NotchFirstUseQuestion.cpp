/*
 * Puts the first-use style question on top of a controller that is built only when something first
 * needs it. The asking, presenting, recording and closing calls all go through `question()`, which
 * creates the question object once and, through `controller()`, the controller beneath it. The
 * controller gets the shared application services plus small callbacks defined here for focus,
 * browser host lookup and dismissing notch moments.
 */
#include "app/shell/views/NotchFirstUseQuestion.h"

#include "app/dictation/enhancement/VoiceService.h"
#include "app/dictation/panel/FirstUseStyleQuestion.h"
#include "app/meetings/detection/GoogleMeetDetectionClient.h"
#include "app/notch/NotchMomentController.h"
#include "app/styles/FirstUseStyleController.h"
#include "app/styles/PersonStyleStore.h"
#include "app/styles/PersonalStyleStore.h"
#include "app/styles/views/FirstUseStyleWindow.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "platform/overlay/FocusedWindow.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/X11Screens.h"

#include <QApplication>
#include <QWidget>

namespace orv {

NotchFirstUseQuestion::NotchFirstUseQuestion(Pasteboard& pasteboard) : pasteboard_(pasteboard) {}

// Tears down in reverse order of construction: the question was built on the controller, and the
// controller was given `*screens_`, which is still alive while this body runs.
NotchFirstUseQuestion::~NotchFirstUseQuestion() {
  question_.reset();
  controller_.reset();
}

// Compares the focused window's id with the visible top-level widgets. `internalWinId()` reads an
// id without creating a native window, as `winId()` would; zero means no focused window and ends
// the search early.
bool NotchFirstUseQuestion::holdsInputFocus() {
  const uint64_t focused = FocusedWindow::current();
  if (focused == 0)
    return false;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->internalWinId() == focused)
      return true;
  return false;
}

// Later calls return the same controller. It becomes the shared one only at the end of the first
// call, so building this object alone registers nothing.
FirstUseStyleController& NotchFirstUseQuestion::controller() {
  if (!controller_) {
    screens_ = std::make_unique<X11Screens>();
    FirstUseStyleController::Environment env{SettingsStore::standard(),
                                             MainExecutor::shared(),
                                             Clock::system(),
                                             *screens_,
                                             Workspace::shared(),
                                             pasteboard_,
                                             PersonStyleStore::shared(),
                                             PersonalStyleStore::shared(),
                                             FirstUseStyleWindow::factory()};
    // A client for this one lookup, kept until it has answered (at the latest its time-out).
    env.browserHost = [](int processIdentifier,
                         std::function<void(std::optional<std::string>)> done) {
      // The callback's captured copy keeps the client alive after this function returns, while the
      // lookup is still pending.
      auto client = std::make_shared<GoogleMeetDetectionClient>(MainExecutor::shared());
      client->browserHost(processIdentifier, [client, done = std::move(done)](
                                                 std::optional<std::string> host) mutable {
        done(std::move(host));
        // Hands this reference to an empty task on the main executor, so that the client is not
        // destroyed inside its own callback.
        MainExecutor::shared().post([client = std::move(client)] {});
      });
    };
    env.isActive = &NotchFirstUseQuestion::holdsInputFocus;
    env.reduceMotion = &ReduceMotion::isOn;
    env.dismissMoments = [] {
      if (auto* moments = NotchMomentController::shared())
        moments->dismiss();
    };
    env.accountFullName = &VoiceService::accountFullName;
    controller_ = std::make_unique<FirstUseStyleController>(std::move(env));
    FirstUseStyleController::setShared(controller_.get());
  }
  return *controller_;
}

// The first call may build the controller too, so even `shouldAsk` can trigger the whole setup.
FirstUseStyleQuestion& NotchFirstUseQuestion::question() {
  if (!question_)
    question_ = std::make_unique<FirstUseStyleQuestion>(controller());
  return *question_;
}

bool NotchFirstUseQuestion::shouldAsk(const NoteSourceContext& source) {
  return question().shouldAsk(source);
}

void NotchFirstUseQuestion::askIfNeeded(const NoteSourceContext& source,
                                        std::optional<int> processIdentifier,
                                        std::function<void(std::optional<Ask>)> done) {
  question().askIfNeeded(source, processIdentifier, std::move(done));
}

void NotchFirstUseQuestion::present(const Ask& ask,
                                    const std::optional<Workspace::Application>& application,
                                    std::function<void(Answer)> completion) {
  question().present(ask, application, std::move(completion));
}

void NotchFirstUseQuestion::record(const Answer& answer, const Ask& ask) {
  question().record(answer, ask);
}

std::optional<Workspace::Application> NotchFirstUseQuestion::close() {
  return question().close();
}

void NotchFirstUseQuestion::returnFocus(const Workspace::Application& application) {
  question().returnFocus(application);
}

} // namespace orv
