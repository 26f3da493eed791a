/*
 * Stores each switch before notifying, so listeners read the new value, and ignores repeated
 * values to avoid needless redraws.
 */
#include "app/notch/NotchPillPresence.h"

namespace orv {

void NotchPillPresence::setPresented(bool presented) {
  if (presented == isPresented_)
    return;
  isPresented_ = presented;
  changed.notify();
}

void NotchPillPresence::setExpanded(bool expanded) {
  if (expanded == isExpanded_)
    return;
  isExpanded_ = expanded;
  changed.notify();
}

} // namespace orv
