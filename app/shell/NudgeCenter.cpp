/*
 * Holds the one process-wide nudge centre, built on the first call.
 */
#include "app/shell/NudgeCenter.h"

namespace orv {

NudgeCenter& NudgeCenter::shared() {
  static NudgeCenter center;
  return center;
}

} // namespace orv
