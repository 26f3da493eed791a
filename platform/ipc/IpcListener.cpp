/*
 * Serves a Unix-domain socket: one thread accepts, checks who connected, asks the accept callback
 * for a session and gives the connection a reader thread, whose frames become handler calls with a
 * reply function. The constructor takes a file lock before it touches the socket path; stop()
 * joins the acceptor, removes the socket, then frees the lock and closes the connections.
 * Connections are listed weakly, so their readers keep them alive. The count of unanswered calls
 * is shared with the reply functions, which may outlive the listener.
 */
#include "platform/ipc/IpcListener.h"

#include "platform/ipc/IpcError.h"
#include "platform/ipc/IpcSocketFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace orv {

namespace {

// The zeroed struct supplies the terminator, so a path must be shorter than sun_path: of its 108
// bytes on Linux, 107 may be used.
sockaddr_un addressOf(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path)
    throw IpcError{IpcError::Kind::pathTooLong, 0};
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  return address;
}

// True when a listener already answers on `path`.
bool somebodyListens(const sockaddr_un& address) {
  // A socket file that nobody listens on refuses the connect, so a leftover file does not count as
  // a listener.
  UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  return probe &&
         ::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

} // namespace

namespace {

// One call until it is answered, or until its last `respond` is dropped unanswered.
class PendingCall {
public:
  explicit PendingCall(std::shared_ptr<std::atomic<size_t>> pending)
      : pending_(std::move(pending)) {
    ++*pending_;
  }
  // A dropped call counts as answered, or runUntilIdle() would wait for it forever.
  ~PendingCall() { answer(); }
  // True the first time only.
  bool answer() {
    // The exchange lets one thread win, so the count falls once per call however often the reply
    // function runs.
    if (answered_.exchange(true))
      return false;
    --*pending_;
    return true;
  }

private:
  std::shared_ptr<std::atomic<size_t>> pending_;
  std::atomic<bool> answered_{false};
};

IpcListener::Accept everyConnection(IpcListener::Handler handler) {
  return [handler = std::move(handler)](const IpcPeer&) {
    return std::optional<IpcListener::Session>(IpcListener::Session{handler, {}});
  };
}

} // namespace

IpcListener::IpcListener(const std::string& serviceName, IpcPeerCheck peers, Handler handler)
    : IpcListener(serviceName, std::move(peers), everyConnection(std::move(handler))) {}

// The comma operator runs ensure() first, so the folder is made and checked before a path inside
// it is used.
IpcListener::IpcListener(const std::string& serviceName, IpcPeerCheck peers, Accept accept)
    : IpcListener(SocketPath{(IpcSocketFolder::ensure(), IpcSocketFolder::socketPath(serviceName))},
                  std::move(peers), std::move(accept)) {}

IpcListener::IpcListener(SocketPath socketPath, IpcPeerCheck peers, Handler handler)
    : IpcListener(std::move(socketPath), std::move(peers), everyConnection(std::move(handler))) {}

IpcListener::IpcListener(SocketPath socketPath, IpcPeerCheck peers, Accept accept)
    : path_(std::move(socketPath.path)), peers_(std::move(peers)), accept_(std::move(accept)) {
  // Comes first so that a path that is too long throws before any file is made.
  sockaddr_un address = addressOf(path_);
  std::string lockPath = path_.string() + ".lock";
  // The lock file stays behind on purpose: were it unlinked, two starts could each lock a
  // different file under the same name.
  lock_.reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!lock_)
    throw IpcError{IpcError::Kind::socketFailed, errno};
  if (::flock(lock_.get(), LOCK_EX | LOCK_NB) != 0)
    throw IpcError{IpcError::Kind::alreadyRunning, 0};
  // Asked before the unlink below, which would take the path away from a live listener.
  if (somebodyListens(address))
    throw IpcError{IpcError::Kind::alreadyRunning, 0};
  ::unlink(path_.c_str()); // a socket left by a listener that ended
  socket_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // The mode is narrowed before listen(), so nobody can connect while the file still has the
  // permissions bind() gave it.
  if (!socket_ ||
      ::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(path_.c_str(), 0600) != 0 || ::listen(socket_.get(), 16) != 0)
    throw IpcError{IpcError::Kind::socketFailed, errno};
  // Started last: the thread uses the members set above, and a throw after this point would
  // destroy a joinable thread, which ends the process.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

IpcListener::~IpcListener() {
  stop();
}

void IpcListener::stop() {
  if (stopping_.exchange(true))
    return;
  ::shutdown(socket_.get(), SHUT_RDWR); // wakes accept()
  // With the acceptor gone no connection can be added, so the list taken below is complete. stop()
  // must therefore not be called from the accept callback, which runs on that thread.
  if (acceptor_.joinable())
    acceptor_.join();
  ::unlink(path_.c_str());
  // Freed after the unlink; the other way round, a new start could bind its socket and have it
  // removed here.
  lock_.reset();
  std::vector<std::weak_ptr<IpcConnection>> open;
  {
    std::lock_guard lock(mutex_);
    open.swap(connections_);
  }
  for (auto& weak : open)
    if (auto connection = weak.lock())
      connection->close();
}

size_t IpcListener::openConnections() {
  std::lock_guard lock(mutex_);
  std::erase_if(connections_, [](const auto& weak) { return weak.expired(); });
  return connections_.size();
}

// Each look that finds work restarts the clock. With `idle` at 200 ms and at least 50 ms between
// looks, it returns at the fourth quiet look at the latest.
void IpcListener::runUntilIdle(std::chrono::milliseconds idle, const std::function<bool()>& busy) {
  auto idleSince = std::chrono::steady_clock::now();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto now = std::chrono::steady_clock::now();
    if (openConnections() > 0 || pendingCalls() > 0 || (busy && busy()))
      idleSince = now;
    else if (now - idleSince >= idle)
      return;
  }
}

void IpcListener::acceptLoop() {
  while (!stopping_) {
    int fd = ::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED)
        continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Callers stay queued; once connections close there is room for them again.
        ++acceptBackoffs_;
        // Pauses about 100 ms in short steps, so stop() need not wait for the whole pause.
        for (int i = 0; i < 10 && !stopping_; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      return; // shut down, or the socket failed
    }
    serve(UniqueFd(fd));
  }
}

// Runs on the acceptor thread, so a slow accept callback holds up the callers queued behind.
void IpcListener::serve(UniqueFd fd) {
  auto peer = IpcPeer::of(fd.get());
  if (!peer || !peers_.admits(*peer)) {
    ++refused_;
    return; // closing is the refusal
  }
  // A session may start threads of its own; at the task limit it cannot, and only this
  // connection is refused.
  std::optional<Session> session;
  try {
    session = accept_(*peer);
  } catch (const std::system_error&) {
    ++refusedForThreads_;
    return;
  }
  if (!session) {
    ++refused_;
    return;
  }
  auto connection = IpcConnection::adopt(std::move(fd), std::move(*peer));
  std::weak_ptr<IpcConnection> weak = connection;
  {
    std::lock_guard lock(mutex_);
    std::erase_if(connections_, [](const auto& w) { return w.expired(); });
    connections_.push_back(weak);
  }
  // The handler is stored in the connection, so it holds it weakly; a strong pointer would be a
  // cycle.
  bool started = connection->start(
      [this, weak, handler = std::move(session->handler)](const nlohmann::json& frame) {
        if (auto self = weak.lock())
          dispatch(self, handler, frame);
      },
      std::move(session->onClose));
  if (!started)
    ++refusedForThreads_;
}

// Takes a frame such as {"call": 7, "method": "m", "args": 1} and answers with {"call": 7,
// "reply": ...}; the number is the caller's own and comes back unchanged.
void IpcListener::dispatch(const std::shared_ptr<IpcConnection>& connection, const Handler& handler,
                           const nlohmann::json& frame) {
  if (!frame.is_object() || !frame.contains("call") || !frame["call"].is_number_integer() ||
      !frame.contains("method") || !frame["method"].is_string()) {
    connection->close(); // not our protocol
    return;
  }
  const int64_t number = frame["call"].get<int64_t>();
  auto once = std::make_shared<PendingCall>(pending_);
  std::weak_ptr<IpcConnection> weak = connection;
  // Copies of the reply function share `once`, so together they are one call. It leaves the count
  // even when the connection has gone and nothing can be sent.
  Respond respond = [weak, number, once](const nlohmann::json& reply) {
    if (!once->answer())
      return;
    if (auto target = weak.lock())
      target->send({{"call", number}, {"reply", reply}});
  };
  // Missing args reach the handler as JSON null.
  static const nlohmann::json noArgs;
  auto args = frame.find("args");
  handler(frame["method"].get<std::string>(), args != frame.end() ? *args : noArgs,
          std::move(respond));
}

} // namespace orv
