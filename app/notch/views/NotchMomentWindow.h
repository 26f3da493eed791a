#pragma once

#include "app/notch/NotchMomentController.h"

#include <functional>
#include <optional>
#include <string>

namespace orv {

class NotchMomentContainer;
class NotchMomentHostingView;
class NotchMomentPanel;
class NotchMomentView;

// The moment controller's panel on the X display: the moment panel, its container (whose card
// rectangle is the input region) and the hosting view with the moment view.
class NotchMomentWindow final : public NotchMomentController::Panel {
public:
  using Pasteboard = std::function<std::optional<std::string>()>;
  NotchMomentWindow(NotchMomentController& controller, Clock& clock, Executor& main,
                    Pasteboard pasteboard);
  ~NotchMomentWindow() override;
  static NotchMomentController::PanelFactory factory(Clock& clock, Executor& main,
                                                     Pasteboard pasteboard);
  // The X CLIPBOARD's text, trimmed; nothing when it holds none.
  static std::optional<std::string> clipboardText();

  void setFrame(const ScreenRect& frame) override;
  void setCardSize(NotchMoment::Size size) override;
  void setAllowsKey(bool allows) override;
  void setIgnoresMouse(bool ignores) override;
  bool isVisible() const override;
  void orderFront(bool takeFocus) override;
  void orderOut() override;

  NotchMomentPanel* panel() const { return panel_; }
  NotchMomentContainer* container() const { return container_; }
  NotchMomentView* view() const { return view_; }

private:
  NotchMomentPanel* panel_;
  NotchMomentContainer* container_;
  NotchMomentView* view_;
  NotchMomentHostingView* hosting_;
};

} // namespace orv
