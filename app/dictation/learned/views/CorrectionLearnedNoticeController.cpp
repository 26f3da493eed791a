#include "app/dictation/learned/views/CorrectionLearnedNoticeController.h"

namespace orv {

CorrectionLearnedNoticeController& CorrectionLearnedNoticeController::shared() {
  static auto* instance = new CorrectionLearnedNoticeController();
  return *instance;
}

bool CorrectionLearnedNoticeController::isShowing() const {
  return panel && panel->isVisible();
}

} // namespace orv
