/*
 * Checks, over real loopback TCP connections, that the user owning the far end of an accepted
 * socket is reported. The first part connects as the current user; the second needs root, because
 * it forks a child that switches to another account before connecting.
 */
#include "base/LoopbackPeerOwner.h"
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

struct PeerOwnerListener {
  UniqueFd fd{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  uint16_t port = 0;
  PeerOwnerListener() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address asks for port 0, so the kernel picks a free one, and getsockname writes
    // it back into the same struct.
    socklen_t length = sizeof address;
    ::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd.get(), 8);
    ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  // Returns a raw descriptor that the caller must own. The listen backlog lets connect finish
  // before accept is called, so one thread can do both.
  static int connectTo(uint16_t port) {
    int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return client;
  }
};

TEST(LoopbackPeerOwner, NamesTheUserOfTheOtherEnd) {
  PeerOwnerListener listener;
  UniqueFd client(PeerOwnerListener::connectTo(listener.port));
  UniqueFd accepted(::accept(listener.fd.get(), nullptr, nullptr));
  EXPECT_EQ(LoopbackPeerOwner::of(accepted.get()), ::getuid());
  // Once the client has gone its socket cannot be found (or is still this user's, closing).
  client.reset();
  auto gone = LoopbackPeerOwner::of(accepted.get());
  EXPECT_TRUE(!gone || *gone == ::getuid());

  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to connect as another user";
  auto* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  pid_t other = ::fork();
  if (other == 0) {
    // The group has to change first: once the user id is dropped, the process may no longer change
    // its group.
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
      ::_exit(1);
    PeerOwnerListener::connectTo(listener.port);
    ::pause();
    ::_exit(0);
  }
  UniqueFd theirs(::accept(listener.fd.get(), nullptr, nullptr));
  EXPECT_EQ(LoopbackPeerOwner::of(theirs.get()), nobody->pw_uid);
  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
}

} // namespace
} // namespace orv
