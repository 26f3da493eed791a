/*
 * Adapts one take's panel callbacks to the notch pill controller, which does the drawing and
 * hiding.
 */
#include "app/shell/views/NotchTakePill.h"

#include "app/notch/views/NotchPanelWindow.h"
#include "base/NotificationCenter.h"

namespace orv {
namespace {

// Calling an empty std::function throws std::bad_function_call, so a missing callback becomes one
// that does nothing.
std::function<void()> orNothing(std::function<void()> f) {
  return f ? std::move(f) : [] {};
}

} // namespace

NotchTakePill::NotchTakePill(Screens& screens, Clock& clock, Executor& main, PanelSources sources)
    : pill_({screens, main, clock, NotificationCenter::defaultCenter(),
             NotchPanelWindow::factory(std::move(sources), clock, main)}) {}

bool NotchTakePill::show(const Screen& screen, FloatingPanelViewModel& model,
                         const PanelCallbacks& callbacks, std::function<void()> onNotchLost) {
  // The handlers are replaced at each show, before the pill appears, so none from an earlier take
  // remains. onNotchLost is passed on as given, even when empty.
  pill_.onNotchLost = std::move(onNotchLost);
  pill_.onKeepRaw = orNothing(callbacks.onDiscardDraft);
  pill_.onUseThis = orNothing(callbacks.onApplyDraft);
  pill_.onChooseStyle = callbacks.onChooseStyle ? callbacks.onChooseStyle : [](PocketType) {};
  pill_.onCancel = orNothing(callbacks.onCancel);
  pill_.onUndo = orNothing(callbacks.onUndoCancel);
  return pill_.show(screen, model);
}

} // namespace orv
