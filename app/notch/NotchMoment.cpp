/*
 * Sizes each card from the notch above it: a 185 by 32 notch gives a streak card of 380 by 128.
 */
#include "app/notch/NotchMoment.h"

#include <algorithm>

namespace orv {

NotchMoment::Size NotchMoment::cardSize(Size notch) const {
  switch (kind) {
  case Kind::streak:
    return {std::max(380.0, notch.width + 190), notch.height + 96};
  case Kind::notYou:
    return {std::max(420.0, notch.width + 230), notch.height + 62};
  case Kind::teach:
    return {460, notch.height + 300};
  }
  return notch;
}

} // namespace orv
