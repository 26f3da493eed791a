#pragma once

#include "app/styles/FirstUseStyleController.h"

#include <QObject>

namespace orv {

class FirstUseStyleView;
class NotchMomentContainer;
class NotchMomentHostingView;
class NotchMomentPanel;

// The first-use card's window on the X display: the notch moment panel (which takes the real
// input focus while it allows the keyboard), its container (only the card takes the pointer)
// and the hosting view with the card. The key monitor is an event filter on the panel's own key
// presses: Ctrl stands for the command key, and V counts only with Ctrl alone (Shift, Alt,
// Super or Caps Lock refuse it).
class FirstUseStyleWindow final : public QObject, public FirstUseStyleController::Panel {
  Q_OBJECT
public:
  explicit FirstUseStyleWindow(FirstUseStyleController& controller);
  ~FirstUseStyleWindow() override;
  static FirstUseStyleController::PanelFactory factory();

  // A key press as the controller reads it; none for a key it does not know.
  static std::optional<FirstUseStyleController::KeyDown>
  keyDown(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeModifiers);

  void setFrame(const ScreenRect& frame) override;
  void setCardSize(FirstUseStyleModel::Size size) override;
  void setAllowsKey(bool allows) override;
  bool isVisible() const override;
  void makeKeyAndOrderFront() override;
  void orderOut() override;
  void
  installKeyMonitor(std::function<bool(const FirstUseStyleController::KeyDown&)> handler) override;
  void removeKeyMonitor() override;

  NotchMomentPanel* panel() const { return panel_; }
  NotchMomentContainer* container() const { return container_; }
  FirstUseStyleView* view() const { return view_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  NotchMomentPanel* panel_;
  NotchMomentContainer* container_;
  FirstUseStyleView* view_;
  NotchMomentHostingView* hosting_;
  std::function<bool(const FirstUseStyleController::KeyDown&)> keyHandler_;
};

} // namespace orv
