#pragma once

#include "server/GateConnection.h"
#include "server/GatedStream.h"
#include "server/HttpLimits.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ssl_ctx_st;

namespace orv {

// The front of the HTTP server: accepts connections, reads each request's head on one event
// thread (no worker waits for a slow or idle client), and hands a connection to a worker only
// once its whole head is in. Heads over the size limits, or not complete by their deadline, are
// answered and closed; one address, and all of them together, hold at most the configured
// number of connections (the one waiting longest for its head makes room for a new one) and
// one address at most its share of the workers.
class ConnectionGate {
public:
  // Serves one request from the stream; true when the connection may carry another one.
  // `lastRequest`: the reply must close the connection.
  using Serve = std::function<bool(GatedStream& stream, bool lastRequest)>;

  // `tls` (kept by the caller) makes every connection a TLS server session.
  ConnectionGate(HttpLimits limits, size_t workers, ssl_ctx_st* tls, Serve serve);
  ~ConnectionGate();
  ConnectionGate(const ConnectionGate&) = delete;
  ConnectionGate& operator=(const ConnectionGate&) = delete;

  // Listens on `address`; the bound port, or -1.
  int bind(const std::string& address, int port);
  // Serves until stop(); false when nothing was bound.
  bool run();
  void stop();

  size_t openConnections() const;
  size_t refusedConnections() const { return refused_; }

private:
  using Connection = std::unique_ptr<GateConnection>;

  void acceptAll();
  void admit(int fd, std::string address);
  // Makes room for a connection from `address`; false when all the room is taken by
  // connections already being served.
  bool makeRoomFor(const std::string& address);
  void readFrom(GateConnection& c);
  // Hands over a complete head, answers and drops an oversized one; nothing while incomplete.
  void judgeHead(GateConnection& c);
  void expireHeads();
  void takeBackReturned();
  void watch(GateConnection& c, uint32_t events);
  void refuse(GateConnection& c, int status, const char* message);
  void dropLocked(uint64_t id);
  void workerLoop();
  // The first ready connection whose address may use another worker.
  GateConnection* nextReady();
  void finished(GateConnection& c, bool keepOpen);

  HttpLimits limits_;
  size_t workers_;
  ssl_ctx_st* tls_;
  Serve serve_;
  int listener_ = -1;
  int epoll_ = -1;
  int wake_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> refused_{0};
  bool acceptPaused_ = false;
  std::chrono::steady_clock::time_point acceptResumes_;

  mutable std::mutex mutex_;
  std::condition_variable readyChanged_;
  uint64_t nextId_ = 1;
  std::map<uint64_t, Connection> connections_;
  std::map<std::string, size_t> perAddress_;
  std::map<std::string, size_t> busyPerAddress_;
  std::deque<GateConnection*> ready_;
  std::vector<uint64_t> returned_;
  std::vector<std::thread> threads_;
};

} // namespace orv
