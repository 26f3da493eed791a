#include "platform/network/LoopbackPeerOwner.h"

#include "base/UniqueFd.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace orv {
namespace {

// One end of the connection as the socket tables know it.
struct End {
  uint16_t port = 0; // network order
  uint32_t address[4] = {};
};

// The owner of the TCP socket of `family` whose own end is `peer` and whose remote end is
// `self`, as the kernel's socket diagnostics name it.
std::optional<uid_t> ownerIn(int family, const End& peer, const End& self) {
  UniqueFd fd(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
  if (!fd)
    return std::nullopt;
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } message{};
  message.header.nlmsg_len = sizeof message;
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  message.header.nlmsg_flags = NLM_F_REQUEST; // one socket, found by its addresses
  message.request.sdiag_family = uint8_t(family);
  message.request.sdiag_protocol = IPPROTO_TCP;
  message.request.idiag_states = ~0u;
  message.request.id.idiag_sport = peer.port;
  message.request.id.idiag_dport = self.port;
  std::memcpy(message.request.id.idiag_src, peer.address, sizeof peer.address);
  std::memcpy(message.request.id.idiag_dst, self.address, sizeof self.address);
  message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(fd.get(), &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
               sizeof kernel) < 0)
    return std::nullopt;
  alignas(nlmsghdr) char buffer[8192];
  ssize_t received;
  do
    received = ::recv(fd.get(), buffer, sizeof buffer, 0);
  while (received < 0 && errno == EINTR);
  int length = int(received);
  for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); received > 0 && NLMSG_OK(header, length);
       header = NLMSG_NEXT(header, length)) {
    if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY)
      return std::nullopt; // an error: no such socket
    const auto* socket = reinterpret_cast<const inet_diag_msg*>(NLMSG_DATA(header));
    // A socket in TIME_WAIT has no owner any more; the tables say 0 for it.
    if (socket->idiag_state == TCP_TIME_WAIT)
      return std::nullopt;
    if (socket->id.idiag_sport == peer.port && socket->id.idiag_dport == self.port)
      return uid_t(socket->idiag_uid);
  }
  return std::nullopt;
}

End endOf(const sockaddr_storage& address) {
  End end;
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    end.port = v4.sin_port;
    end.address[0] = v4.sin_addr.s_addr;
  } else {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    end.port = v6.sin6_port;
    std::memcpy(end.address, &v6.sin6_addr, sizeof end.address);
  }
  return end;
}

// The IPv4 end inside an IPv4-mapped IPv6 one.
End unmapped(const End& end) {
  End out;
  out.port = end.port;
  out.address[0] = end.address[3];
  return out;
}

} // namespace

std::optional<uid_t> LoopbackPeerOwner::of(int connectedFd) {
  sockaddr_storage self{}, peer{};
  socklen_t selfSize = sizeof self, peerSize = sizeof peer;
  if (::getsockname(connectedFd, reinterpret_cast<sockaddr*>(&self), &selfSize) != 0 ||
      ::getpeername(connectedFd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 ||
      self.ss_family != peer.ss_family || (self.ss_family != AF_INET && self.ss_family != AF_INET6))
    return std::nullopt;
  const End selfEnd = endOf(self), peerEnd = endOf(peer);
  if (self.ss_family == AF_INET)
    return ownerIn(AF_INET, peerEnd, selfEnd);
  // On a listener for both families an IPv4 client shows as an IPv4-mapped address; its own
  // socket is then an IPv4 one, or an IPv6 one that connected to the mapped address.
  const auto& selfAddress = reinterpret_cast<const sockaddr_in6&>(self).sin6_addr;
  const auto& peerAddress = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
  if (IN6_IS_ADDR_V4MAPPED(&selfAddress) && IN6_IS_ADDR_V4MAPPED(&peerAddress))
    if (auto owner = ownerIn(AF_INET, unmapped(peerEnd), unmapped(selfEnd)))
      return owner;
  return ownerIn(AF_INET6, peerEnd, selfEnd);
}

} // namespace orv
