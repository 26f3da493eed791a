#include "platform/network/LoopbackPeerOwner.h"
#include "base/UniqueFd.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv {
namespace {

// A socket address from text: IPv4 or IPv6.
sockaddr_storage addressOf(const char* text, uint16_t port) {
  sockaddr_storage out{};
  if (auto* v4 = reinterpret_cast<sockaddr_in*>(&out); ::inet_pton(AF_INET, text, &v4->sin_addr)) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
  } else {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
    ::inet_pton(AF_INET6, text, &v6->sin6_addr);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
  }
  return out;
}

socklen_t sizeOf(const sockaddr_storage& address) {
  return address.ss_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
}

struct PeerOwnerListener {
  UniqueFd fd;
  uint16_t port = 0;
  explicit PeerOwnerListener(const char* at) {
    sockaddr_storage address = addressOf(at, 0);
    fd = UniqueFd(::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    int off = 0; // "::" takes IPv4 clients too
    if (address.ss_family == AF_INET6)
      ::setsockopt(fd.get(), IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    socklen_t length = sizeOf(address);
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(fd.get(), 8) != 0)
      fd = UniqueFd();
    ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(reinterpret_cast<sockaddr_in&>(address).sin_port); // same place in both
  }
};

// A client from `from` (any address when null) to `to`.
int connectTo(const char* from, const char* to, uint16_t port) {
  sockaddr_storage target = addressOf(to, port);
  int client = ::socket(target.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (from) {
    sockaddr_storage source = addressOf(from, 0);
    ::bind(client, reinterpret_cast<sockaddr*>(&source), sizeOf(source));
  }
  ::connect(client, reinterpret_cast<sockaddr*>(&target), sizeOf(target));
  return client;
}

// Over IPv4, IPv6, and IPv4 clients of a listener for both families (whose addresses show as
// IPv4-mapped): the owner of the other end is this user, or another user it really is.
TEST(LoopbackPeerOwner, NamesTheUserOfTheOtherEndOverEitherFamily) {
  struct Case {
    const char* listenOn;
    const char* from;
    const char* to;
  } cases[] = {
      {"127.0.0.1", nullptr, "127.0.0.1"},
      {"127.0.0.1", "127.0.0.9", "127.0.0.1"},
      {"::1", nullptr, "::1"},
      {"::", nullptr, "127.0.0.1"},        // an IPv4 socket, seen as ::ffff:127.0.0.1
      {"::", nullptr, "::ffff:127.0.0.1"}, // an IPv6 socket to the mapped address
  };
  auto* nobody = ::getpwnam("nobody");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.listenOn) + " <- " + (c.from ? c.from : "") + " to " + c.to);
    PeerOwnerListener listener(c.listenOn);
    if (!listener.fd) {
      ADD_FAILURE() << "cannot listen here (no IPv6 loopback?)";
      continue;
    }
    UniqueFd client(connectTo(c.from, c.to, listener.port));
    UniqueFd accepted(::accept(listener.fd.get(), nullptr, nullptr));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(LoopbackPeerOwner::of(accepted.get()), ::getuid());
    // Once the client has gone its socket cannot be found (or is still this user's, closing).
    client.reset();
    auto gone = LoopbackPeerOwner::of(accepted.get());
    EXPECT_TRUE(!gone || *gone == ::getuid());

    if (::geteuid() != 0 || !nobody)
      continue; // said below
    pid_t other = ::fork();
    if (other == 0) {
      if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
        ::_exit(1);
      connectTo(c.from, c.to, listener.port);
      ::pause();
      ::_exit(0);
    }
    UniqueFd theirs(::accept(listener.fd.get(), nullptr, nullptr));
    EXPECT_EQ(LoopbackPeerOwner::of(theirs.get()), nobody->pw_uid);
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
  }
  if (::geteuid() != 0 || !nobody)
    GTEST_SKIP() << "needs root and the user nobody to connect as another user";
}

} // namespace
} // namespace orv
