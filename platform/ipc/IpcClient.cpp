/*
 * Connects to a service over a Unix domain socket, starting the service if nothing listens, and
 * matches replies to calls. Connecting polls until the socket answers, checks who is at the other
 * end, and only then starts the frame exchange. Each call gets a number and leaves its handler in
 * a map under a mutex; the reply carrying that number takes the handler out and runs it.
 */
#include "platform/ipc/IpcClient.h"

#include "platform/ipc/IpcSocketFolder.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace orv {

namespace {

constexpr auto retryPause = std::chrono::milliseconds(20);

enum class Attempt { connected, nobodyListens, failed };

Attempt tryConnect(const std::filesystem::path& path, UniqueFd& out) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path needs room for a closing zero byte: with a sun_path of 108 bytes, 107 fit and 108 do
  // not.
  if (path.native().size() >= sizeof address.sun_path)
    return Attempt::failed;
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd)
    return Attempt::failed;
  int result;
  do
    result = ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
  while (result != 0 && errno == EINTR);
  if (result == 0) {
    out = std::move(fd);
    return Attempt::connected;
  }
  // No socket file, or a file with no listener behind it, can be cured by starting the service and
  // trying again; other errors end the attempt for good.
  return errno == ENOENT || errno == ECONNREFUSED ? Attempt::nobodyListens : Attempt::failed;
}

} // namespace

bool IpcClient::launch(const std::filesystem::path& executable) {
  if (!executable.is_absolute() || ::access(executable.c_str(), X_OK) != 0)
    return false;
  // Prepared before fork: the child may only make async-signal-safe calls.
  std::string program = executable.string();
  char* const argv[] = {program.data(), nullptr};
  pid_t child = ::fork();
  if (child < 0)
    return false;
  if (child == 0) {
    ::setsid();
    // The service keeps none of our standard streams: it must not hold a terminal or a pipe
    // of ours open after we are gone.
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      // If a standard stream was closed, open() may have returned 0, 1 or 2 itself, and closing
      // that would undo the redirection.
      if (null > 2)
        ::close(null);
    }
    // The second fork orphans the service when its parent exits, so the system reaps it and the
    // waitpid below returns quickly. A failed exec ends as status 127 in the orphan and is not
    // reported to the caller.
    if (::fork() == 0) {
      ::execv(argv[0], argv);
      ::_exit(127);
    }
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

IpcClient::Connected IpcClient::connect(const Service& service, const std::function<bool()>& gaveUp,
                                        std::function<void()> onInvalidated) {
  std::filesystem::path path;
  try {
    IpcSocketFolder::ensure();
    path = IpcSocketFolder::socketPath(service.name);
  } catch (...) {
    return {nullptr, Failure::socketFailed};
  }
  bool launched = false;
  UniqueFd fd;
  for (;;) {
    Attempt attempt = tryConnect(path, fd);
    if (attempt == Attempt::connected)
      break;
    if (attempt == Attempt::failed)
      return {nullptr, Failure::socketFailed};
    if (!launched) {
      if (!launch(service.executable))
        return {nullptr, Failure::missingExecutable};
      launched = true;
    }
    // Asked after an attempt has failed, so even a caller that gives up at once gets one attempt
    // and one launch.
    if (gaveUp())
      return {nullptr, Failure::gaveUp};
    std::this_thread::sleep_for(retryPause);
  }
  auto peer = IpcPeer::of(fd.get());
  // Comes before start(), so no frame is handled from a peer that is not admitted.
  if (!peer || !service.peers.admits(*peer))
    return {nullptr, Failure::refusedPeer};

  auto client = std::shared_ptr<IpcClient>(
      new IpcClient(IpcConnection::adopt(std::move(fd), std::move(*peer))));
  // The handlers hold the client weakly: the client owns the connection, and a strong pointer in
  // its handlers would form a cycle.
  std::weak_ptr<IpcClient> weak = client;
  bool started = client->connection_->start(
      [weak](const nlohmann::json& frame) {
        if (auto self = weak.lock())
          self->received(frame);
      },
      [weak, onInvalidated = std::move(onInvalidated)] {
        if (auto self = weak.lock()) {
          std::lock_guard lock(self->mutex_);
          // Calls still waiting are dropped and their handlers never run; the caller learns of it
          // through onInvalidated.
          self->pending_.clear();
        }
        if (onInvalidated)
          onInvalidated();
      });
  if (!started)
    return {nullptr, Failure::socketFailed};
  return {client, std::nullopt};
}

bool IpcClient::call(const std::string& method, const nlohmann::json& args, ReplyHandler onReply) {
  int64_t number;
  {
    std::lock_guard lock(mutex_);
    number = nextCall_++;
    // Stored before sending, because the reply may arrive before send() returns.
    pending_[number] = std::move(onReply);
  }
  nlohmann::json frame = {{"call", number}, {"method", method}, {"args", args}};
  if (connection_->send(frame))
    return true;
  std::lock_guard lock(mutex_);
  pending_.erase(number);
  return false;
}

void IpcClient::received(const nlohmann::json& frame) {
  if (!frame.is_object() || !frame.contains("call") || !frame["call"].is_number_integer())
    return;
  ReplyHandler handler;
  {
    std::lock_guard lock(mutex_);
    auto it = pending_.find(frame["call"].get<int64_t>());
    if (it == pending_.end())
      return;
    // Taken out under the lock but run after it is released, so a handler may make another call().
    handler = std::move(it->second);
    pending_.erase(it);
  }
  handler(frame.contains("reply") ? frame["reply"] : nlohmann::json());
}

void IpcClient::invalidate() {
  // Closed before mutex_ is taken, since the connection's closing handler locks the same mutex.
  connection_->close();
  std::lock_guard lock(mutex_);
  pending_.clear();
}

} // namespace orv
