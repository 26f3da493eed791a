#pragma once

#include "app/notch/views/NotchPanel.h"

#include <cstdint>

namespace orv {

// The window the moment cards hang in: the notch panel, which takes the keyboard only while
// allowsKey is set (the teach card's editor needs real input focus for input methods); the
// window that had the focus gets it back when the panel goes.
class NotchMomentPanel : public NotchPanel {
  Q_OBJECT
public:
  explicit NotchMomentPanel(QWidget* parent = nullptr);
  void setAllowsKey(bool allows);
  bool allowsKey() const { return allowsKey_; }
  void orderFront(bool takeFocus);
  void orderOut();

private:
  bool allowsKey_ = false;
  uint64_t focusBefore_ = 0;
};

} // namespace orv
