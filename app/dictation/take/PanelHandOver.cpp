/*
 * Chooses the surface for a take and moves it from pill to panel at most once per begin. After
 * begin places the panel and picks a surface, model changes and notchLost both lead to
 * fallBackToPanel, which acts only while usesNotch_ is set. release ends the watch and hides the
 * pill if it is still in use.
 */
#include "app/dictation/take/PanelHandOver.h"

#include "app/dictation/take/PanelGeometry.h"
#include "app/onboarding/flow/DictationPlacement.h"

namespace orv {

PanelHandOver::PanelHandOver(Screens& screens, FloatingPanelViewModel& model, Hooks hooks)
    : screens_(screens), model_(model), hooks_(std::move(hooks)) {}

PanelHandOver::~PanelHandOver() {
  // The connected callback captures this, so it must not outlive the object.
  if (watch_)
    model_.changed.disconnect(*watch_);
}

bool PanelHandOver::isPillPreferred(const std::optional<std::string>& placement) {
  return DictationPlacements::interpret(placement) == DictationPlacement::pill;
}

bool PanelHandOver::pillNeedsPanel(const FloatingPanelViewModel& m) {
  // Checked first, so reviewing and error need the panel even while a draft or style question is
  // present; below, those two outrank pending actions.
  if (m.state == FloatingPanelState::reviewing || m.state == FloatingPanelState::error)
    return true;
  if (m.isDrafting || m.draft.get().has_value() || m.styleQuestion.get().has_value())
    return false;
  if (!m.pendingActions->empty() || m.actionOutcome.get().has_value())
    return true;
  return m.isFindingActions && m.state != FloatingPanelState::recording;
}

std::optional<Screen> PanelHandOver::targetScreen() const {
  return screens_.activeScreen();
}

void PanelHandOver::begin(double width, double height,
                          const std::optional<std::string>& placement) {
  width_ = width;
  height_ = height;
  const auto screen = targetScreen();
  if (screen) {
    anchor_ = PanelGeometry::anchor(screen->visibleFrame);
    hooks_.setPanelFrame(PanelGeometry::frame(*anchor_, width_, height_));
  }
  if (!isPillPreferred(placement) && screen && screen->topSafeAreaInset > 0) {
    usesNotch_ = true;
    hooks_.setPanelIgnoresMouse(true);
    if (!hooks_.showPill(*screen)) {
      // No notch rectangle after all: the panel shows the take, so it must take clicks again.
      usesNotch_ = false;
      hooks_.setPanelIgnoresMouse(false);
    }
  }
  if (!usesNotch_)
    hooks_.fadePanelIn();
  watch_ = model_.changed.connect([this] { modelChanged(); });
}

void PanelHandOver::modelChanged() {
  if (usesNotch_ && pillNeedsPanel(model_))
    fallBackToPanel(false);
}

void PanelHandOver::fallBackToPanel(bool reposition) {
  if (!usesNotch_)
    return;
  // Cleared before the hooks run, so a model change they trigger cannot start a second fallback.
  usesNotch_ = false;
  // A lost notch passes reposition as true, which hides the pill without animation.
  hooks_.hidePill(!reposition);
  // Catches a release made from inside the hidePill hook; the panel must not fade in after that.
  if (dismissed_)
    return;
  if (reposition) {
    if (auto screen = targetScreen()) {
      anchor_ = PanelGeometry::anchor(screen->visibleFrame);
      hooks_.setPanelFrame(PanelGeometry::frame(*anchor_, width_, height_));
    }
  }
  hooks_.setPanelIgnoresMouse(false);
  hooks_.fadePanelIn();
}

void PanelHandOver::release(bool animated) {
  dismissed_ = true;
  if (watch_) {
    model_.changed.disconnect(*watch_);
    watch_.reset();
  }
  if (usesNotch_) {
    usesNotch_ = false;
    hooks_.hidePill(animated);
  }
}

} // namespace orv
