/*
 * Serves loopback TCP connections from one thread that polls the sockets and runs queued commands.
 * Public calls change the listener and connection maps by posting a closure and waking that thread
 * through an eventfd, so the maps are touched there alone and mutex_ guards just the command list.
 * Callbacks for accepted, received and sent run on that thread too, and a slow one holds up the
 * other connections. A connection is read or written only while a receive or send is pending, and
 * each of these requests is answered once.
 */
#include "app/agents/LoopbackTcpQueue.h"

#include "platform/network/LoopbackPeerOwner.h"

#include <arpa/inet.h>
#include <cerrno>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orv {

LoopbackTcpQueue::LoopbackTcpQueue(std::string label)
    : label_(std::move(label)), wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  thread_ = std::thread([this] { run(); });
}

// Because of the join, the queue must be destroyed from a thread other than its own, so not from
// within a callback.
LoopbackTcpQueue::~LoopbackTcpQueue() {
  stopping_ = true;
  wake();
  thread_.join();
}

// Binds on the caller's thread, so the port is known on return; clients that connect before the
// posted command runs wait in the backlog.
std::optional<LoopbackTcpQueue::Listening> LoopbackTcpQueue::listen(Accepted accepted) {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd)
    return std::nullopt;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK); // loopback only, never a wider address
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd.get(), 64) != 0 ||
      ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return std::nullopt;
  Listening listening{nextId_++, ntohs(address.sin_port)};
  // std::function needs a copyable closure, so the Listener, which owns its descriptor, travels in
  // a shared_ptr.
  auto shared = std::make_shared<Listener>(Listener{std::move(fd), std::move(accepted)});
  post([this, id = listening.listener, shared] { listeners_.emplace(id, std::move(*shared)); });
  return listening;
}

void LoopbackTcpQueue::cancelListener(uint64_t listener) {
  post([this, listener] { listeners_.erase(listener); });
}

// One request brings at most `maximum` bytes, and the owner must ask again for more. `maximum`
// must be above zero: a zero-length read returns 0, which readFrom reports as the peer's end. An
// unknown id is ignored without a callback.
void LoopbackTcpQueue::receive(ConnectionId id, size_t maximum, Received received) {
  post([this, id, maximum, received = std::move(received)]() mutable {
    if (auto it = connections_.find(id); it != connections_.end()) {
      it->second.maximum = maximum;
      it->second.received = std::move(received);
    }
  });
}

// Wait for `sent` before sending again, as a second call replaces the unsent bytes and the earlier
// callback.
void LoopbackTcpQueue::send(ConnectionId id, std::string bytes, Sent sent) {
  post([this, id, bytes = std::move(bytes), sent = std::move(sent)]() mutable {
    auto it = connections_.find(id);
    if (it == connections_.end())
      return sent(ECANCELED);
    it->second.outgoing = std::move(bytes);
    it->second.sent = std::move(sent);
  });
}

void LoopbackTcpQueue::cancel(ConnectionId id) {
  post([this, id] {
    auto it = connections_.find(id);
    if (it == connections_.end())
      return;
    // The owner learns of the end through the callbacks it is waiting on, so whatever it
    // holds for the connection is let go whoever ends it.
    auto received = std::move(it->second.received);
    auto sent = std::move(it->second.sent);
    connections_.erase(it);
    if (received)
      received({}, true, ECANCELED);
    if (sent)
      sent(ECANCELED);
  });
}

void LoopbackTcpQueue::whichHaveGone(std::vector<ConnectionId> ids,
                                     std::function<void(std::vector<ConnectionId>)> done) {
  post([this, ids = std::move(ids), done = std::move(done)] {
    std::vector<ConnectionId> gone;
    for (ConnectionId id : ids) {
      auto it = connections_.find(id);
      if (it == connections_.end())
        continue;
      char byte;
      // Peeking leaves the byte for a later receive. 0 means the peer has closed with nothing left
      // to read; an open but silent connection gives EAGAIN and stays off the list, as does one
      // with unread bytes.
      ssize_t n = ::recv(it->second.fd.get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        gone.push_back(id);
    }
    done(std::move(gone));
  });
}

void LoopbackTcpQueue::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(task));
  }
  wake();
}

void LoopbackTcpQueue::wake() {
  uint64_t one = 1;
  [[maybe_unused]] auto n = ::write(wakeFd_.get(), &one, sizeof one);
}

void LoopbackTcpQueue::drainCommands() {
  uint64_t count = 0;
  // The counter is reset before the swap: a post that lands in between leaves it raised, which
  // costs at most one empty turn. The reverse order could swallow a wake-up and leave a command
  // waiting.
  [[maybe_unused]] auto n = ::read(wakeFd_.get(), &count, sizeof count);
  std::vector<std::function<void()>> commands;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that commands run without the lock and may post further ones, which wait for
    // the next turn.
    commands.swap(commands_);
  }
  for (auto& command : commands)
    command();
}

void LoopbackTcpQueue::run() {
  while (!stopping_) {
    std::vector<pollfd> fds{{wakeFd_.get(), POLLIN, 0}};
    std::vector<std::pair<bool, uint64_t>> owners{{false, 0}}; // (is connection, id)
    for (auto& [id, listener] : listeners_) {
      fds.push_back({listener.fd.get(), POLLIN, 0});
      owners.emplace_back(false, id);
    }
    for (auto& [id, connection] : connections_) {
      // An idle connection is left out of the set, because poll reports POLLHUP even when no
      // events are asked for, and a closed peer would make the loop spin.
      short events = (connection.received ? POLLIN : 0) | (connection.sent ? POLLOUT : 0);
      if (events) {
        fds.push_back({connection.fd.get(), events, 0});
        owners.emplace_back(true, id);
      }
    }
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
      break;
    for (size_t i = 1; i < fds.size(); ++i) {
      if (!fds[i].revents)
        continue;
      auto [isConnection, id] = owners[i];
      if (!isConnection) {
        if (auto it = listeners_.find(id); it != listeners_.end())
          acceptAll(it->second);
        continue;
      }
      auto it = connections_.find(id);
      if (it == connections_.end())
        continue;
      // Errors and hang-ups count as ready, so that the send or recv call fetches the actual error
      // for the callback.
      if (it->second.sent && (fds[i].revents & (POLLOUT | POLLERR | POLLHUP)))
        writeTo(id, it->second);
      it = connections_.find(id);
      if (it != connections_.end() && it->second.received &&
          (fds[i].revents & (POLLIN | POLLERR | POLLHUP)))
        readFrom(id, it->second);
    }
    // Commands run last, so none of them erases a listener or connection while the ready
    // descriptors above are being handled.
    if (fds[0].revents)
      drainCommands();
  }
}

namespace {

// A client that connected and left without sending a byte: it takes no place of a real one.
bool closedUnheard(int fd) {
  char byte;
  return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

} // namespace

void LoopbackTcpQueue::acceptAll(Listener& listener) {
  for (;;) {
    int fd = ::accept4(listener.fd.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
      return;
    // Only this user's own clients: any local account may reach a loopback port, and another
    // account's connections would take the places of this user's relay.
    if (LoopbackPeerOwner::of(fd) != ::getuid() || closedUnheard(fd)) {
      ::close(fd);
      continue;
    }
    ConnectionId id = nextId_++;
    connections_[id].fd.reset(fd);
    auto accepted = listener.accepted; // the callback may cancel this listener
    accepted(id);
  }
}

void LoopbackTcpQueue::readFrom(ConnectionId id, Connection& connection) {
  std::string bytes(connection.maximum, '\0');
  ssize_t n = ::recv(connection.fd.get(), bytes.data(), bytes.size(), 0);
  if (n < 0 && (errno == EAGAIN || errno == EINTR))
    return;
  auto received = std::move(connection.received);
  connection.received = nullptr;
  if (n < 0)
    return received({}, true, errno);
  bytes.resize(static_cast<size_t>(n));
  received(std::move(bytes), n == 0, 0);
}

// Writes until the kernel has all the bytes or its buffer is full: if it takes 60000 of 100000,
// the other 40000 stay in outgoing for the next POLLOUT. sent(0) means the kernel accepted
// everything, not that the peer has read it.
void LoopbackTcpQueue::writeTo(ConnectionId id, Connection& connection) {
  while (!connection.outgoing.empty()) {
    // With MSG_NOSIGNAL a write to a closed peer fails with EPIPE; otherwise it would raise
    // SIGPIPE, which by default ends the process.
    ssize_t n = ::send(connection.fd.get(), connection.outgoing.data(), connection.outgoing.size(),
                       MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno == EAGAIN)
      return;
    if (n < 0) {
      auto sent = std::move(connection.sent);
      connection.sent = nullptr;
      return sent(errno);
    }
    connection.outgoing.erase(0, static_cast<size_t>(n));
  }
  auto sent = std::move(connection.sent);
  connection.sent = nullptr;
  sent(0);
}

} // namespace orv
