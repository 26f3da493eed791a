/*
 * Plays sway's end of its IPC socket for tests, over a real Unix socket. The constructor listens;
 * then the test either accepts one subscriber, held in peer_, and pushes frames to it from its own
 * thread, or starts a server thread that answers one request per connection. Outgoing messages are
 * built by frame(), incoming ones taken apart by readFrame(). Destruction closes the listening
 * socket first, which ends the server thread's wait, and then joins it.
 */
#include "platform/workspace/testing/FakeSwaySocket.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orv::testing {
namespace {

// A stream may deliver a message in pieces, so this reads on until `size` bytes are there. An end
// of the stream before that is a failure; a size of 0 succeeds at once.
bool readExactly(int fd, char* into, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::recv(fd, into + got, size - got, 0);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    got += size_t(n);
  }
  return true;
}

// MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that would
// end the test process.
bool writeExactly(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

// One message from `fd`: its type and payload.
std::optional<std::pair<uint32_t, std::string>> readFrame(int fd) {
  // 6 bytes of magic, 4 of length and 4 of type. The numbers are copied out because offsets 6 and
  // 10 need not suit a uint32_t's alignment.
  char head[14];
  if (!readExactly(fd, head, sizeof head) || std::memcmp(head, "i3-ipc", 6) != 0)
    return std::nullopt;
  uint32_t size = 0, type = 0;
  std::memcpy(&size, head + 6, 4);
  std::memcpy(&type, head + 10, 4);
  std::string payload(size, '\0');
  if (!readExactly(fd, payload.data(), size))
    return std::nullopt;
  return std::pair{type, std::move(payload)};
}

} // namespace

FakeSwaySocket::FakeSwaySocket(std::filesystem::path path) : path_(std::move(path)) {
  listen();
}

FakeSwaySocket::~FakeSwaySocket() {
  stopping_ = true;
  dropPeer();
  close();
  if (server_.joinable())
    server_.join();
}

// For type 2 and the 11-byte payload ["binding"], the header holds 11 and 2 and the whole frame is
// 14 + 11 = 25 bytes.
std::string FakeSwaySocket::frame(uint32_t type, std::string_view payload) {
  std::string message = "i3-ipc";
  const uint32_t header[2] = {uint32_t(payload.size()), type};
  message.append(reinterpret_cast<const char*>(header), sizeof header);
  message += payload;
  return message;
}

// Does nothing when already listening. The path must leave room for the terminating null in
// sun_path, and an existing file is unlinked because bind() refuses a path in use. After a failure
// listenFd_ is -1, so a later call can try again.
bool FakeSwaySocket::listen() {
  if (listenFd_ >= 0)
    return true;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path_.native().size() >= sizeof address.sun_path)
    return false;
  std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
  ::unlink(path_.c_str());
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ >= 0 &&
      (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
       ::listen(listenFd_, 8) != 0)) {
    ::close(listenFd_);
    listenFd_ = -1;
  }
  return listenFd_ >= 0;
}

void FakeSwaySocket::close() {
  if (listenFd_ < 0)
    return;
  ::shutdown(listenFd_, SHUT_RDWR); // wakes a server thread in accept()
  ::close(listenFd_);
  listenFd_ = -1;
  ::unlink(path_.c_str());
}

// Replaces any earlier subscriber. The connection and its first bytes each get the full limit, so
// 200 ms can become 400 in all.
std::optional<std::string> FakeSwaySocket::acceptSubscription(std::chrono::milliseconds limit) {
  dropPeer();
  pollfd p{listenFd_, POLLIN, 0};
  if (listenFd_ < 0 || ::poll(&p, 1, int(limit.count())) != 1)
    return std::nullopt;
  peer_ = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  pollfd q{peer_, POLLIN, 0};
  if (peer_ < 0 || ::poll(&q, 1, int(limit.count())) != 1)
    return std::nullopt;
  auto message = readFrame(peer_);
  if (!message || !send(subscribeType, R"({"success": true})"))
    return std::nullopt;
  return std::move(message->second);
}

// The command goes into the JSON as it is, so quotes and backslashes in it must already be
// escaped.
bool FakeSwaySocket::binding(const std::string& command) {
  return send(bindingEventType, R"({"change": "run", "binding": {"command": ")" + command +
                                    R"(", "event_state_mask": [], "input_code": 0, "symbols": )"
                                    R"(["Control_R"], "symbol": "Control_R", "input_type": )"
                                    R"("keyboard"}})");
}

bool FakeSwaySocket::send(uint32_t type, std::string_view payload) {
  return sendRaw(frame(type, payload));
}

bool FakeSwaySocket::sendRaw(std::string_view bytes, size_t repeat) {
  // A failure partway leaves the earlier bytes sent; without a subscriber nothing is sent.
  for (size_t i = 0; i < repeat; ++i)
    if (peer_ < 0 || !writeExactly(peer_, bytes))
      return false;
  return true;
}

bool FakeSwaySocket::peerHungUp(std::chrono::milliseconds limit) {
  if (peer_ < 0)
    return true;
  const auto end = std::chrono::steady_clock::now() + limit;
  char sink[4096];
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{peer_, POLLIN, 0};
    // Waits in steps of 50 ms, so the limit can be overrun by about one step. Data the subscriber
    // still sends is thrown away; an end of stream or a reset counts as hanging up.
    if (::poll(&p, 1, 50) == 1) {
      const ssize_t n = ::recv(peer_, sink, sizeof sink, 0);
      if (n == 0 || (n < 0 && errno != EINTR))
        return true;
    }
  }
  return false;
}

void FakeSwaySocket::dropPeer() {
  if (peer_ >= 0)
    ::close(peer_);
  // Marks the subscriber as gone, so that a second call does not close a descriptor number that
  // may by then belong to something else.
  peer_ = -1;
}

// To be called once per object, since assigning to a thread still joinable ends the process. The
// thread keeps its own copy of the descriptor, because close() resets listenFd_ from another
// thread. Connections are served one after another.
void FakeSwaySocket::answerRequests(Answer answer) {
  server_ = std::thread([this, answer = std::move(answer), fd = listenFd_] {
    while (!stopping_) {
      const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0)
        return;
      if (auto message = readFrame(client))
        writeExactly(client, frame(message->first, answer(message->first, message->second)));
      ::close(client);
    }
  });
}

} // namespace orv::testing
