/*
 * Finds which user owns the other end of a TCP connection within this machine. It reads both
 * addresses of the connected socket, asks the kernel over netlink for the socket that has them the
 * other way round, and returns that socket's uid. Only IPv4 is handled, and any failure gives
 * nothing, so callers must treat an empty result as an unknown owner.
 */
#include "base/LoopbackPeerOwner.h"

#include "base/UniqueFd.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

namespace orv {

std::optional<uid_t> LoopbackPeerOwner::of(int connectedFd) {
  sockaddr_in self{}, peer{};
  socklen_t selfSize = sizeof self, peerSize = sizeof peer;
  if (::getsockname(connectedFd, reinterpret_cast<sockaddr*>(&self), &selfSize) != 0 ||
      ::getpeername(connectedFd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 ||
      self.sin_family != AF_INET || peer.sin_family != AF_INET)
    return std::nullopt;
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
  message.request.sdiag_family = AF_INET;
  message.request.sdiag_protocol = IPPROTO_TCP;
  // All state bits are set, so the socket's TCP state does not narrow the search.
  message.request.idiag_states = ~0u;
  // Source and destination are seen from the peer: if it connected from port 50000 to our 8080,
  // its socket has source 50000 and destination 8080. Ports and addresses stay in network byte
  // order on both sides, so they are copied unconverted.
  message.request.id.idiag_sport = peer.sin_port;
  message.request.id.idiag_dport = self.sin_port;
  message.request.id.idiag_src[0] = peer.sin_addr.s_addr;
  message.request.id.idiag_dst[0] = self.sin_addr.s_addr;
  // No cookie is known for the socket, so this value asks for a match by addresses alone.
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
    // The uid is taken only from an answer that names the same pair of ports.
    if (socket->id.idiag_sport == peer.sin_port && socket->id.idiag_dport == self.sin_port)
      return uid_t(socket->idiag_uid);
  }
  return std::nullopt;
}

} // namespace orv
