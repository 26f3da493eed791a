#include "app/shell/DictationGateNoticeController.h"

#include "base/Log.h"

#include <string>

namespace orv {

DictationGateNoticeController& DictationGateNoticeController::shared() {
  static DictationGateNoticeController controller;
  return controller;
}

void DictationGateNoticeController::show(DictationGate gate) {
  currentGate_ = gate;
  Log::line("Hotkey", std::string("dictation refused: ") + dictationGateName(gate));
}

} // namespace orv
