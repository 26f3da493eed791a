#pragma once

#include "app/dictation/panel/FloatingPanelController.h"
#include "app/dictation/panel/views/TakePill.h"
#include "app/dictation/take/PanelHandOver.h"
#include "app/dictation/take/views/PanelCallbacks.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/SettingsStore.h"
#include "platform/screens/Screens.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace orv {

struct FloatingPanelWindow;

// A take's floating panel window: built when the take is shown, placed near the bottom centre
// of the screen under the pointer, and either handed to the notch pill (transparent and
// click-through while the pill shows the take) or faded in; closed once its fade-out ends. Its
// controls, and the pill's, report to the take's controller, held weakly. Main thread only.
class WindowTakePanel final : public FloatingPanelController::Panel {
public:
  struct Environment {
    Screens& screens;
    Clock& clock;
    Executor& main;
    SettingsStore& settings; // "dictationPlacement"
    PanelSources sources;
    // The take's one pill for its whole life; none: the take always uses the floating panel.
    std::function<std::unique_ptr<TakePill>()> makePill;
  };

  explicit WindowTakePanel(Environment environment);
  ~WindowTakePanel() override;
  WindowTakePanel(const WindowTakePanel&) = delete;
  WindowTakePanel& operator=(const WindowTakePanel&) = delete;

  void bind(std::weak_ptr<FloatingPanelController> take) override;
  // The panel's controls bound to the take's operations.
  static PanelCallbacks callbacksFor(std::weak_ptr<FloatingPanelController> take);

  void show(FloatingPanelViewModel& model) override;
  bool isVisible() const override;
  bool hasAnchor() const override;
  void reframeStandard() override;
  void releaseKeyboard() override;
  void fadeOut(std::function<void()> closed) override;

  // Reads keys through a keyboard grab while the destination keeps the input focus; false when
  // the grab could not be made.
  bool takeKeyboard(std::function<bool(uint16_t keyCode)> onKeyDown) override;
  bool usesNotch() const override;

  // The window of the take on screen; none before the show and after the close.
  FloatingPanelWindow* window() const { return window_.get(); }
  std::optional<PanelAnchor> anchor() const;

private:
  void close();
  void mapIfHidden();
  bool showPill(const Screen& screen);
  static void call(const std::function<void()>& control);

  Environment env_;
  PanelCallbacks callbacks_;
  FloatingPanelViewModel* model_ = nullptr;
  std::unique_ptr<FloatingPanelWindow> window_;
  std::unique_ptr<TakePill> pill_;
  std::unique_ptr<PanelHandOver> handOver_;
  std::optional<Signal<>::Connection> modelWatch_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0); // guards callbacks that outlive us
};

} // namespace orv
