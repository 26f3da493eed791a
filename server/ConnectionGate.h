#pragma once

#include "server/ApiReply.h"
#include "server/GateConnection.h"
#include "server/HttpExchange.h"
#include "server/HttpLimits.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct ssl_ctx_st;
struct ssl_st;

namespace orv {

// The front of the HTTP server, one event thread for all sockets: it accepts connections,
// agrees TLS, reads each whole request (head and body, within their deadlines and caps) and
// writes each whole reply (within its deadline), so a slow or idle client costs a socket and
// never a worker. Workers only judge complete heads and run complete requests, and send of
// their reply what the socket takes at once.
//
// One address, and all of them together, hold at most the configured number of connections:
// a newcomer displaces the connection that has waited longest without completing its request,
// never one whose request is complete or being answered. Bytes held for requests and replies
// stay under a total; past it the connection that has held them longest is dropped.
class ConnectionGate {
public:
  // On a worker, once a head is in: the refusal, or nothing when the request may go on (its
  // body is read next, or it runs at once when it has none).
  using Admit = std::function<std::optional<ApiReply>(HttpExchange&)>;
  // On a worker: the reply to a whole, admitted request.
  using Run = std::function<ApiReply(HttpExchange&)>;

  // `tls` (kept by the caller) makes every connection a TLS server session.
  ConnectionGate(HttpLimits limits, size_t maxBodyBytes, size_t workers, ssl_ctx_st* tls,
                 Admit admit, Run run);
  ~ConnectionGate();
  ConnectionGate(const ConnectionGate&) = delete;
  ConnectionGate& operator=(const ConnectionGate&) = delete;

  // Listens on `address`; the bound port, or -1.
  int bind(const std::string& address, int port);
  // Serves until stop(); false when nothing was bound.
  bool run();
  void stop();

private:
  // `handshake`: the next step of a TLS handshake, off the event thread (a full handshake
  // costs milliseconds of processor time that every other connection would wait for).
  enum class Step { handshake, admit, admitAndRun, run };
  enum class Agreement { agreed, wantsRead, wantsWrite, failed };
  enum class Sent { all, later, failed };
  struct Job {
    uint64_t id = 0;
    // Left alone by the event thread, and never removed, while the job is out.
    GateConnection* connection = nullptr;
    std::string address;
    Step step = Step::run;
    std::unique_ptr<HttpExchange> exchange;
    // A hash of the request's credentials, 0 for none: one account's many requests share
    // their address's workers with its other clients.
    size_t credential = 0;
  };
  struct Done {
    uint64_t id = 0;
    std::unique_ptr<HttpExchange> exchange;
    std::optional<ApiReply> reply; // for `admit`: nothing when admitted
    // How far the worker sent the reply it made; `later` also when it made none.
    Sent sent = Sent::later;
    bool largeReply = false;            // building it may have left the allocator holding memory
    std::optional<Agreement> agreement; // for `handshake`
  };

  // Accepted, not yet read: its place is held by a connection whose reply is on its way out.
  struct Waiting {
    int fd = -1;
    std::string address;
  };

  // A connection turned away at the door: its refusal went out and its sending side is shut;
  // what the client still sends is read and dropped until it closes, so the refusal is not
  // lost to a reset.
  struct Refused {
    int fd = -1;
    std::chrono::steady_clock::time_point until;
    size_t discarded = 0;
  };

  void acceptSome();
  void admitConnection(int fd, std::string address);
  // Newcomers waiting for a place a finished reply is about to free, tried again at each
  // worker's hand-back.
  void admitWaiting();
  bool placeComingFree(const std::string* address) const;
  // Says in the log, now and then, that a loopback client's user was not found.
  void unknownLocalUser(const std::string& address);
  void refuseAtDoor(int fd);
  void drainRefused(std::map<uint64_t, Refused>::iterator it);
  void closeRefused(std::map<uint64_t, Refused>::iterator it);
  void expireRefused(std::chrono::steady_clock::time_point now);
  // Makes room for a connection from `address`; false when all the room is taken by
  // connections whose requests are complete.
  bool makeRoomFor(const std::string& address);
  // The connection to displace first (one whose last reply went out, else the one waiting
  // longest for its request), from `address` alone when given; null when none may go.
  GateConnection* displaceable(const std::string* address);
  // Frees a descriptor when the process has run out: false when none can be freed.
  bool freeDescriptor();
  // Does whatever the socket allows in the connection's state.
  void service(GateConnection& c);
  void handshake(GateConnection& c);
  void handshakeStepped(GateConnection& c, Agreement agreement);
  void receive(GateConnection& c);
  // Takes what the reader can from the bytes in; false when the connection must stop reading.
  bool advance(GateConnection& c);
  void headArrived(GateConnection& c);
  void submit(GateConnection& c, Step step);
  void takeDone();
  // Queues the reply; safe on the worker that holds the connection.
  void prepareReply(GateConnection& c, ApiReply reply, bool close);
  void reply(GateConnection& c, ApiReply reply, bool close);
  void writeReply(GateConnection& c);
  void refuse(GateConnection& c, int status, const char* text);
  // Sends what the socket takes at once (from `sent` on); safe on the worker that holds the
  // connection.
  Sent send(GateConnection& c, const std::string& bytes, size_t& sent);
  Sent sendAll(GateConnection& c);
  void flush(GateConnection& c);
  void replySent(GateConnection& c);
  void beginClosing(GateConnection& c);
  void discardInput(GateConnection& c);
  void expire();
  void watch(GateConnection& c);
  void charge(GateConnection& c);
  void relieveMemory();
  void drop(GateConnection& c);
  void reap();
  void workerLoop();
  // The first job whose address may use another worker; the lock is held.
  std::optional<Job> nextJob();
  // On a worker: hands a job's outcome back to the event thread.
  void finish(const Job& job, Done done);
  static Agreement stepHandshake(ssl_st* tls);

  HttpLimits limits_;
  size_t maxBodyBytes_;
  size_t workers_;
  ssl_ctx_st* tls_;
  Admit admit_;
  Run run_;
  int listener_ = -1;
  int epoll_ = -1;
  int wake_ = -1;
  std::atomic<bool> stopping_{false};
  bool acceptPaused_ = false;
  std::chrono::steady_clock::time_point acceptResumes_;
  bool trimWanted_ = false;
  std::chrono::steady_clock::time_point lastAnswer_, lastTrim_;

  // The event thread's own.
  uint64_t nextId_ = 1;
  std::map<uint64_t, std::unique_ptr<GateConnection>> connections_;
  std::map<std::string, size_t> perAddress_;
  std::map<uint64_t, Refused> refused_; // by id: the oldest first
  std::vector<Waiting> waiting_;
  size_t maxRefused_ = 0;
  std::optional<std::chrono::steady_clock::time_point> lastUnknownLocalUserLine_;
  size_t unsaidUnknownLocalUsers_ = 0; // since that line
  size_t live_ = 0;
  size_t buffered_ = 0;

  // Shared with the workers.
  std::mutex mutex_;
  std::condition_variable jobsChanged_;
  std::deque<Job> jobs_;
  std::map<std::string, size_t> busyPerAddress_;
  std::map<size_t, size_t> busyPerCredential_;
  std::vector<Done> done_;
  std::vector<std::thread> threads_;
};

} // namespace orv
