#pragma once

#include <vector>

namespace orv {

// One snapshot of the machine's network path: whether it can carry traffic and over which kinds
// of interface.
struct NetworkPath {
  enum class Status { satisfied, unsatisfied, requiresConnection };
  enum class InterfaceType { wifi, cellular, wiredEthernet, loopback, other };

  Status status = Status::unsatisfied;
  std::vector<InterfaceType> interfaces; // the interfaces the path lists, best first

  bool usesInterfaceType(InterfaceType type) const;
  bool operator==(const NetworkPath&) const = default;
};

} // namespace orv
