#pragma once

#include "base/UniqueFd.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orv {

// One thread that owns a TCP listener on 127.0.0.1 and the connections it accepts (only this
// user's: another account's are closed at once, see LoopbackPeerOwner), and
// delivers every callback on that thread. Callers on any thread ask for reads, writes and
// cancellation; a cancelled connection is closed at once and its pending callbacks are called
// with ECANCELED.
class LoopbackTcpQueue {
public:
  using ConnectionId = uint64_t;
  using Accepted = std::function<void(ConnectionId)>;
  // Received bytes (possibly none), whether the peer ended its side, and an errno or 0.
  using Received = std::function<void(std::string bytes, bool complete, int error)>;
  using Sent = std::function<void(int error)>;

  explicit LoopbackTcpQueue(std::string label);
  ~LoopbackTcpQueue();
  LoopbackTcpQueue(const LoopbackTcpQueue&) = delete;
  LoopbackTcpQueue& operator=(const LoopbackTcpQueue&) = delete;

  // Binds 127.0.0.1 with a port the system picks and starts listening. Returns the listener's
  // number and the port, or nothing when the socket cannot be made.
  struct Listening {
    uint64_t listener = 0;
    uint16_t port = 0;
  };
  std::optional<Listening> listen(Accepted accepted);
  void cancelListener(uint64_t listener);

  void receive(ConnectionId id, size_t maximum, Received received);
  void send(ConnectionId id, std::string bytes, Sent sent);
  void cancel(ConnectionId id);
  // Which of `ids` the peer has left (ended its side, or reset) without anything left unread;
  // `done` runs on the queue's thread.
  void whichHaveGone(std::vector<ConnectionId> ids,
                     std::function<void(std::vector<ConnectionId>)> done);
  // Runs `task` on the queue's thread.
  void post(std::function<void()> task);

  const std::string& label() const { return label_; }

private:
  struct Connection {
    UniqueFd fd;
    size_t maximum = 0;
    Received received;
    std::string outgoing;
    Sent sent;
  };
  struct Listener {
    UniqueFd fd;
    Accepted accepted;
  };

  void run();
  void wake();
  void drainCommands();
  void acceptAll(Listener& listener);
  void readFrom(ConnectionId id, Connection& connection);
  void writeTo(ConnectionId id, Connection& connection);

  std::string label_;
  UniqueFd wakeFd_;
  std::mutex mutex_;
  std::vector<std::function<void()>> commands_;
  std::atomic<bool> stopping_{false};
  std::atomic<uint64_t> nextId_{1};
  // Owned by the queue's thread.
  std::map<uint64_t, Listener> listeners_;
  std::map<ConnectionId, Connection> connections_;
  std::thread thread_;
};

} // namespace orv
