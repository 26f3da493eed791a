#pragma once

#include "app/dictation/take/FloatingPanelViewModel.h"
#include "app/dictation/take/PanelAnchor.h"
#include "platform/screens/Screens.h"

#include <functional>
#include <optional>
#include <string>

namespace orv {

// Which surface shows a take: the notch pill or the floating panel. The panel always exists
// (transparent and click-through while the pill shows the take); the take moves from the pill
// to the panel when the pill cannot show what it needs or the notch goes away, never back.
// Main thread only. The owner binds the surfaces through the hooks.
class PanelHandOver {
public:
  struct Hooks {
    // Shows the pill on the screen's notch; false when the screen yields no notch rectangle.
    std::function<bool(const Screen&)> showPill;
    std::function<void(bool animated)> hidePill;
    std::function<void(const ScreenRect&)> setPanelFrame; // global, bottom-up
    std::function<void(bool)> setPanelIgnoresMouse;
    std::function<void()> fadePanelIn;
  };

  PanelHandOver(Screens& screens, FloatingPanelViewModel& model, Hooks hooks);
  ~PanelHandOver();
  PanelHandOver(const PanelHandOver&) = delete;
  PanelHandOver& operator=(const PanelHandOver&) = delete;

  // "dictationPlacement": only "pill" prefers the floating panel; absent or anything else is
  // the notch.
  static bool isPillPreferred(const std::optional<std::string>& placement);
  // True while the take needs the floating panel's room.
  static bool pillNeedsPanel(const FloatingPanelViewModel& model);

  // Places a new panel of the given size on the focused window's screen (else the pointer's,
  // else the main screen) and shows the take in the pill or fades the panel in.
  void begin(double width, double height, const std::optional<std::string>& placement);
  // The notch went away: the pill closes at once and the panel appears on the take's screen.
  void notchLost() { fallBackToPanel(true); }
  // The take ended: stop watching and take the take from the pill (animated).
  void release(bool animated = true);

  bool usesNotch() const { return usesNotch_; }
  const std::optional<PanelAnchor>& anchor() const { return anchor_; }

private:
  std::optional<Screen> targetScreen() const;
  void fallBackToPanel(bool reposition);
  void modelChanged();

  Screens& screens_;
  FloatingPanelViewModel& model_;
  Hooks hooks_;
  bool usesNotch_ = false;
  bool dismissed_ = false;
  double width_ = 0;
  double height_ = 0;
  std::optional<PanelAnchor> anchor_;
  std::optional<Signal<>::Connection> watch_;
};

} // namespace orv
