#pragma once

#include "platform/network/NetworkPathMonitor.h"

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace orv {

// The Linux path monitor: listens to rtnetlink for link, address and route changes of the
// network namespace it was started in, and after each burst of changes reads the whole state
// again. The path lists the non-loopback interfaces that are up and running; it is satisfied
// when one of them has a global address or carries a default route.
class RtnetlinkPathMonitor final : public NetworkPathMonitor {
public:
  struct Link {
    std::string name;
    unsigned short hardwareType = 0; // ARPHRD_*
    unsigned flags = 0;              // IFF_*
    std::string kind;                // the driver's link kind for virtual links ("veth")
    bool wireless = false;           // sysfs says 802.11
    bool wwan = false;               // sysfs says mobile broadband
  };
  struct State {
    std::map<int, Link> links;   // by interface index
    std::set<int> globalAddress; // indexes with a usable global address
    std::set<int> defaultRoute;  // indexes a default route leaves through
  };

  RtnetlinkPathMonitor() = default;
  ~RtnetlinkPathMonitor() override;

  // Opens the netlink sockets in the calling thread's network namespace.
  void start(Handler handler) override;
  void cancel() override;

  static NetworkPath::InterfaceType classify(const Link& link);
  static NetworkPath pathFrom(const State& state);

private:
  void run(Handler handler);
  bool readState(State& state);

  int eventSocket_ = -1;
  int dumpSocket_ = -1;
  int wakeFd_ = -1;
  unsigned sequence_ = 1;
  std::thread thread_;
};

} // namespace orv
