#include "base/Clock.h"

namespace orv {

Clock& Clock::system() {
  static SystemClock clock;
  return clock;
}

} // namespace orv
