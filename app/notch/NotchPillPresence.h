#pragma once

#include "base/Signal.h"

namespace orv {

// The pill's two switches, set by its controller and read by its view: shown, and pointer
// over it. A fresh presence (both off) is made for each show. Main thread only.
class NotchPillPresence {
public:
  bool isPresented() const { return isPresented_; }
  bool isExpanded() const { return isExpanded_; }
  // Both announce every change on `changed`; setting the same value announces nothing.
  void setPresented(bool presented);
  void setExpanded(bool expanded);

  Signal<> changed;

private:
  bool isPresented_ = false;
  bool isExpanded_ = false;
};

} // namespace orv
