/*
 * Shows and hides the panel while borrowing the keyboard focus: orderFront notes the focused
 * window in focusBefore_, and orderOut returns the focus there.
 */
#include "app/notch/views/NotchMomentPanel.h"

#include "platform/overlay/FocusedWindow.h"

namespace orv {

NotchMomentPanel::NotchMomentPanel(QWidget* parent) : NotchPanel(parent) {}

void NotchMomentPanel::setAllowsKey(bool allows) {
  if (allows == allowsKey_)
    return;
  allowsKey_ = allows;
  // Read first, because changing the flag hides the window.
  const bool wasVisible = isVisible();
  setWindowFlag(Qt::WindowDoesNotAcceptFocus, !allows); // hides the window
  setAttribute(Qt::WA_ShowWithoutActivating, !allows);
  if (wasVisible)
    showWithoutActivating();
}

void NotchMomentPanel::orderFront(bool takeFocus) {
  // A repeated call keeps the window noted first; 0 means none.
  if (takeFocus && allowsKey_ && focusBefore_ == 0) {
    focusBefore_ = FocusedWindow::current();
    if (focusBefore_ == winId())
      focusBefore_ = 0;
  }
  setAlpha(1);
  showWithoutActivating();
  raise();
  if (takeFocus && allowsKey_) {
    // An override-redirect window gets the focus straight from the X server.
    activateWindow();
    FocusedWindow::set(winId());
  }
}

void NotchMomentPanel::orderOut() {
  // Asked before hide(); focus that has since moved elsewhere is left alone.
  const bool hadFocus = allowsKey_ && focusBefore_ != 0 && FocusedWindow::current() == winId();
  hide();
  if (hadFocus)
    FocusedWindow::set(focusBefore_);
  focusBefore_ = 0;
}

} // namespace orv
