/*
 * Searches the listed interfaces in order; an empty list matches no type.
 */
#include "platform/network/NetworkPath.h"

#include <algorithm>

namespace orv {

bool NetworkPath::usesInterfaceType(InterfaceType type) const {
  return std::find(interfaces.begin(), interfaces.end(), type) != interfaces.end();
}

} // namespace orv
