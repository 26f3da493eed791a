#pragma once

#include "platform/screens/Screens.h"

#include <memory>

namespace orv {

// The displays of the running Qt GUI application on X11: Qt's screens for frames and work
// areas, RandR for the output ids, Qt's cursor for the pointer. Needs a QGuiApplication.
class X11Screens final : public Screens {
public:
  X11Screens();
  ~X11Screens() override;
  // The application's one instance, made on first use (after the GUI application exists).
  static X11Screens& shared();
  std::vector<Screen> screens() const override;
  ScreenPoint pointerLocation() const override;

private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

} // namespace orv
