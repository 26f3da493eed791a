/*
 * Watches links, addresses and routes over rtnetlink and calls the handler when the path computed
 * from them differs from the last one reported. The worker thread dumps the full state through one
 * socket and uses the other only as a signal to dump again. That event socket is subscribed before
 * the first dump, so a change during a dump leaves a message waiting and causes another round.
 * cancel() wakes the thread through the eventfd, joins it and only then closes the descriptors.
 */
#include "platform/network/RtnetlinkPathMonitor.h"

#include "base/Log.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace orv {

namespace {

// `groups` is a bit mask of multicast groups; 0 subscribes to none, which keeps notifications out
// of the dump replies. Returns -1 on failure, with nothing left open.
int openNetlink(unsigned groups) {
  int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (fd < 0)
    return -1;
  sockaddr_nl addr{};
  addr.nl_family = AF_NETLINK;
  addr.nl_groups = groups;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// What sysfs says about a link. sysfs shows the namespace it was mounted in, so for a monitor
// started elsewhere the name rules below still decide.
void readSysfs(RtnetlinkPathMonitor::Link& link) {
  namespace fs = std::filesystem;
  // With an error_code, exists() returns false on an error instead of throwing, for instance when
  // the link has just vanished.
  std::error_code ec;
  fs::path base = fs::path("/sys/class/net") / link.name;
  link.wireless = fs::exists(base / "wireless", ec) || fs::exists(base / "phy80211", ec);
  std::ifstream uevent(base / "uevent");
  std::string line;
  while (std::getline(uevent, line))
    if (line == "DEVTYPE=wwan")
      link.wwan = true;
}

bool startsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

void parseLink(const nlmsghdr* h, RtnetlinkPathMonitor::State& state) {
  auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(h));
  RtnetlinkPathMonitor::Link link;
  link.hardwareType = info->ifi_type;
  link.flags = info->ifi_flags;
  // Bytes left for attributes after the fixed header; RTA_NEXT lowers it and RTA_OK ends the loop
  // when it runs out.
  int len = int(h->nlmsg_len) - int(NLMSG_LENGTH(sizeof *info));
  for (auto* a = IFLA_RTA(info); RTA_OK(a, len); a = RTA_NEXT(a, len)) {
    if (a->rta_type == IFLA_IFNAME) {
      link.name = static_cast<const char*>(RTA_DATA(a));
    } else if (a->rta_type == IFLA_LINKINFO) {
      int inner = int(RTA_PAYLOAD(a));
      for (auto* b = static_cast<const rtattr*>(RTA_DATA(a)); RTA_OK(b, inner);
           b = RTA_NEXT(b, inner))
        if (b->rta_type == IFLA_INFO_KIND)
          link.kind = static_cast<const char*>(RTA_DATA(b));
    }
  }
  // Looks the link up by name, so the attribute loop has to finish first.
  readSysfs(link);
  state.links[info->ifi_index] = std::move(link);
}

void parseAddress(const nlmsghdr* h, RtnetlinkPathMonitor::State& state) {
  auto* msg = static_cast<const ifaddrmsg*>(NLMSG_DATA(h));
  // This header field has only 8 bits; an IFA_FLAGS attribute carries the full 32 and replaces it.
  unsigned flags = msg->ifa_flags;
  int len = int(h->nlmsg_len) - int(NLMSG_LENGTH(sizeof *msg));
  for (auto* a = IFA_RTA(msg); RTA_OK(a, len); a = RTA_NEXT(a, len))
    if (a->rta_type == IFA_FLAGS)
      flags = *static_cast<const uint32_t*>(RTA_DATA(a));
  if (msg->ifa_scope != RT_SCOPE_UNIVERSE)
    return;
  // Duplicate address detection is still running for the address, or has failed, so it is not
  // usable.
  if (flags & (IFA_F_TENTATIVE | IFA_F_DADFAILED))
    return;
  state.globalAddress.insert(int(msg->ifa_index));
}

void parseRoute(const nlmsghdr* h, RtnetlinkPathMonitor::State& state) {
  auto* msg = static_cast<const rtmsg*>(NLMSG_DATA(h));
  // A destination prefix of length 0 matches every address, which makes this a default route.
  if (msg->rtm_dst_len != 0 || msg->rtm_type != RTN_UNICAST)
    return;
  // An 8-bit field too; RTA_TABLE holds the full table number when present.
  unsigned table = msg->rtm_table;
  std::vector<int> through;
  int len = int(h->nlmsg_len) - int(NLMSG_LENGTH(sizeof *msg));
  for (auto* a = RTM_RTA(msg); RTA_OK(a, len); a = RTA_NEXT(a, len)) {
    if (a->rta_type == RTA_TABLE) {
      table = *static_cast<const uint32_t*>(RTA_DATA(a));
    } else if (a->rta_type == RTA_OIF) {
      through.push_back(*static_cast<const int*>(RTA_DATA(a)));
    } else if (a->rta_type == RTA_MULTIPATH) {
      auto* nh = static_cast<const rtnexthop*>(RTA_DATA(a));
      int left = int(RTA_PAYLOAD(a));
      // Two 16-byte hops take `left` from 32 to 16 to 0. A hop shorter than its own header ends
      // the loop, since a length of 0 would never advance it.
      while (left >= int(sizeof *nh) && nh->rtnh_len >= sizeof *nh && nh->rtnh_len <= left) {
        through.push_back(nh->rtnh_ifindex);
        left -= RTNH_ALIGN(nh->rtnh_len);
        nh = RTNH_NEXT(nh);
      }
    }
  }
  // Tested after the loop because RTA_TABLE may follow the interface attributes.
  if (table != RT_TABLE_MAIN)
    return;
  state.defaultRoute.insert(through.begin(), through.end());
}

} // namespace

RtnetlinkPathMonitor::~RtnetlinkPathMonitor() {
  // Destroying a std::thread that is still joinable would terminate the process.
  cancel();
}

void RtnetlinkPathMonitor::start(Handler handler) {
  // A second start while the thread runs is ignored, and its handler is dropped.
  if (thread_.joinable())
    return;
  eventSocket_ = openNetlink(RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR |
                             RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE);
  dumpSocket_ = openNetlink(0);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Without all three descriptors no thread starts and the handler is never called; cancel()
  // closes those that did open.
  if (eventSocket_ < 0 || dumpSocket_ < 0 || wakeFd_ < 0) {
    Log::line("NetworkMonitor", std::string("rtnetlink unavailable: ") + std::strerror(errno));
    return;
  }
  thread_ = std::thread([this, handler = std::move(handler)] { run(handler); });
}

void RtnetlinkPathMonitor::cancel() {
  if (thread_.joinable()) {
    // The eventfd counter is never read back, so it stays readable and wakes the thread even if
    // this write comes before its poll().
    uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
    // Joining before closing keeps the thread off closed descriptors. The handler runs on that
    // thread, so it must not call cancel().
    thread_.join();
  }
  for (int* fd : {&eventSocket_, &dumpSocket_, &wakeFd_}) {
    if (*fd >= 0)
      ::close(*fd);
    *fd = -1;
  }
}

// The order matters: Wi-Fi links usually report ARPHRD_ETHER as well, so wlan0 has to match before
// the Ethernet test. An eth0 with no kind is wired, while a link of kind "veth" ends as other.
NetworkPath::InterfaceType RtnetlinkPathMonitor::classify(const Link& link) {
  using T = NetworkPath::InterfaceType;
  if (link.hardwareType == ARPHRD_LOOPBACK || (link.flags & IFF_LOOPBACK))
    return T::loopback;
  if (link.wireless || startsWith(link.name, "wl"))
    return T::wifi;
  if (link.wwan || startsWith(link.name, "ww"))
    return T::cellular;
  // Physical NICs report no driver kind; veth, dummy, bridge, vlan and the like do.
  if (link.hardwareType == ARPHRD_ETHER && link.kind.empty())
    return T::wiredEthernet;
  return T::other;
}

NetworkPath RtnetlinkPathMonitor::pathFrom(const State& state) {
  NetworkPath path;
  std::vector<NetworkPath::InterfaceType> usable, idle;
  for (const auto& [index, link] : state.links) {
    auto type = classify(link);
    // IFF_UP is the administrator's setting and IFF_RUNNING the operational state; an unplugged
    // port can have the first without the second.
    bool running = (link.flags & IFF_UP) && (link.flags & IFF_RUNNING);
    if (type == NetworkPath::InterfaceType::loopback || !running)
      continue;
    // Either one is enough. With eth0 running but bare and wlan0 holding a global address, the
    // path is satisfied and lists wifi, then wiredEthernet.
    bool carries = state.globalAddress.count(index) || state.defaultRoute.count(index);
    (carries ? usable : idle).push_back(type);
  }
  path.status = usable.empty() ? NetworkPath::Status::unsatisfied : NetworkPath::Status::satisfied;
  path.interfaces = usable;
  path.interfaces.insert(path.interfaces.end(), idle.begin(), idle.end());
  return path;
}

// Fills `state` from three dumps, each read to its end before the next is requested. On false the
// state may be half filled and must be discarded.
bool RtnetlinkPathMonitor::readState(State& state) {
  for (int type : {RTM_GETLINK, RTM_GETADDR, RTM_GETROUTE}) {
    struct {
      nlmsghdr header;
      rtgenmsg body;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof request.body);
    request.header.nlmsg_type = uint16_t(type);
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = ++sequence_;
    request.body.rtgen_family = AF_UNSPEC;
    if (::send(dumpSocket_, &request, request.header.nlmsg_len, 0) < 0)
      return false;
    std::vector<char> buffer(64 * 1024);
    // A dump can span several datagrams, so reading goes on until NLMSG_DONE.
    for (bool done = false; !done;) {
      ssize_t n = ::recv(dumpSocket_, buffer.data(), buffer.size(), 0);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        return false;
      int left = int(n);
      for (auto* h = reinterpret_cast<nlmsghdr*>(buffer.data()); NLMSG_OK(h, left);
           h = NLMSG_NEXT(h, left)) {
        // Skips leftovers of an earlier dump that was abandoned on an error.
        if (h->nlmsg_seq != sequence_)
          continue;
        if (h->nlmsg_type == NLMSG_DONE) {
          done = true;
          break;
        }
        if (h->nlmsg_type == NLMSG_ERROR)
          return false;
        if (h->nlmsg_type == RTM_NEWLINK)
          parseLink(h, state);
        else if (h->nlmsg_type == RTM_NEWADDR)
          parseAddress(h, state);
        else if (h->nlmsg_type == RTM_NEWROUTE)
          parseRoute(h, state);
      }
    }
  }
  return true;
}

void RtnetlinkPathMonitor::run(Handler handler) {
  // Empty at first, so the first successful read is always reported.
  std::optional<NetworkPath> last;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    // Built anew each round, so removed links, addresses and routes drop out without handling
    // delete messages.
    State state;
    // After a failed read the last path stands, and the next attempt waits for another event.
    if (readState(state)) {
      NetworkPath path = pathFrom(state);
      if (!last || *last != path) {
        last = path;
        handler(path);
      }
    }
    pollfd fds[2] = {{eventSocket_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR)
      return;
    if (fds[1].revents)
      return;
    // Drain the burst; its content does not matter, the state is read again whole (an
    // overrun, ENOBUFS, is handled the same way).
    while (::recv(eventSocket_, buffer.data(), buffer.size(), MSG_DONTWAIT) > 0 ||
           errno == ENOBUFS) {
    }
  }
}

} // namespace orv
