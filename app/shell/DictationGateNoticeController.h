#pragma once

#include "app/shell/hotkeys/DictationGate.h"

#include <optional>

namespace orv {

// The notice under the notch that says why a dictation did not start. The notch panel is not
// part of this build: the notice is logged and its gate kept for whoever shows it.
class DictationGateNoticeController {
public:
  static DictationGateNoticeController& shared();

  void show(DictationGate gate);
  std::optional<DictationGate> currentGate() const { return currentGate_; }

private:
  std::optional<DictationGate> currentGate_;
};

} // namespace orv
