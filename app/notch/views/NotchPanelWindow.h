#pragma once

#include "app/dictation/take/views/PanelCallbacks.h"
#include "app/notch/NotchPillController.h"
#include "base/Executor.h"

namespace orv {

class NotchPanel;
class NotchPillView;
class PanelContentContainerView;

// The pill controller's panel on the X display: the notch panel, its transparent content view
// (whose interactive rectangle is the panel's input region) and the pill view filling it.
class NotchPanelWindow final : public NotchPillController::Panel {
public:
  NotchPanelWindow(const ScreenRect& frame, PanelSources sources, Clock& clock, Executor& main);
  ~NotchPanelWindow() override;

  // Makes one window per show, reading the recorder and transcript through `sources`.
  static NotchPillController::PanelFactory factory(PanelSources sources, Clock& clock,
                                                   Executor& main);

  void installContent(const NotchPillController::Content& content) override;
  void releaseModel() override;
  ScreenRect frame() const override;
  void setFrame(const ScreenRect& frame) override;
  void setInteractiveRect(const ScreenRect& rect) override;
  void setIgnoresMouse(bool ignores) override;
  void orderFront() override;
  void close() override;

  NotchPanel* panel() const { return panel_; }
  PanelContentContainerView* container() const { return container_; }
  NotchPillView* view() const { return view_; }

private:
  PanelSources sources_;
  Clock& clock_;
  Executor& main_;
  NotchPanel* panel_;
  PanelContentContainerView* container_;
  NotchPillView* view_ = nullptr;
};

} // namespace orv
