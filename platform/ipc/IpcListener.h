#pragma once

#include "base/UniqueFd.h"
#include "platform/ipc/IpcConnection.h"
#include "platform/ipc/IpcPeerCheck.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orv {

// The serving end of a service socket. Each connection is checked (our user, an admitted
// executable) before anything is read from it; a refused peer is simply closed. Calls are handed
// to `handler` on the connection's reader thread; `respond` may be called once, from any thread,
// so a handler that answers later leaves the connection free for more calls in flight.
class IpcListener {
public:
  using Respond = std::function<void(const nlohmann::json& reply)>;
  using Handler =
      std::function<void(const std::string& method, const nlohmann::json& args, Respond respond)>;
  // What serves one accepted connection: its calls, and its end (the peer closed it or went
  // away; never run when the listener stops).
  struct Session {
    Handler handler;
    std::function<void()> onClose;
  };
  // Runs for each connection that passed the peer check; nothing refuses it.
  using Accept = std::function<std::optional<Session>(const IpcPeer& peer)>;

  // Listens on the service's socket in the socket folder; throws IpcError.
  IpcListener(const std::string& serviceName, IpcPeerCheck peers, Handler handler);
  IpcListener(const std::string& serviceName, IpcPeerCheck peers, Accept accept);
  // Listens on an explicit socket path (its folder is the caller's business); throws IpcError.
  struct SocketPath {
    std::filesystem::path path;
  };
  IpcListener(SocketPath socketPath, IpcPeerCheck peers, Handler handler);
  IpcListener(SocketPath socketPath, IpcPeerCheck peers, Accept accept);
  ~IpcListener();
  IpcListener(const IpcListener&) = delete;
  IpcListener& operator=(const IpcListener&) = delete;

  // Stops accepting, closes every connection and removes the socket.
  void stop();
  const std::filesystem::path& socketPath() const { return path_; }
  size_t refusedPeers() const { return refused_; }
  // Connections closed unserved because no thread could be made for them.
  size_t refusedForThreads() const { return refusedForThreads_; }
  // Times accepting had to wait for free descriptors or memory.
  size_t acceptBackoffs() const { return acceptBackoffs_; }
  // Connections currently open.
  size_t openConnections();
  // Calls handed to a handler and not yet answered (a dropped `respond` counts as answered).
  size_t pendingCalls() const { return *pending_; }
  // Blocks until the service has had no connection and no pending call for `idle`, nor been
  // held `busy` (checked about every 50 ms): a service started on demand ends on its own.
  void runUntilIdle(std::chrono::milliseconds idle, const std::function<bool()>& busy = {});

private:
  void acceptLoop();
  void serve(UniqueFd fd);
  void dispatch(const std::shared_ptr<IpcConnection>& connection, const Handler& handler,
                const nlohmann::json& frame);

  std::filesystem::path path_;
  IpcPeerCheck peers_;
  Accept accept_;
  UniqueFd lock_; // held while listening, so two starts of a service never both bind
  UniqueFd socket_;
  std::thread acceptor_;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> refused_{0};
  std::atomic<size_t> refusedForThreads_{0};
  std::atomic<size_t> acceptBackoffs_{0};
  std::shared_ptr<std::atomic<size_t>> pending_ = std::make_shared<std::atomic<size_t>>(0);
  std::mutex mutex_;
  std::vector<std::weak_ptr<IpcConnection>> connections_;
};

} // namespace orv
