#pragma once

#include "platform/ipc/IpcConnection.h"
#include "platform/ipc/IpcPeerCheck.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace orv {

// The calling end of a service socket. A call is {"call": n, "method", "args"} and its reply
// {"call": n, "reply"}; the connection closing (the service gone, refused or quitting) is the
// client's invalidation, reported once.
class IpcClient : public std::enable_shared_from_this<IpcClient> {
public:
  struct Service {
    std::string name;                 // the socket's name in the socket folder
    std::filesystem::path executable; // started (no shell, no PATH) when nothing listens
    IpcPeerCheck peers;               // who may answer on the socket
  };
  enum class Failure {
    missingExecutable, // nothing listens and the service cannot be started
    refusedPeer,       // whoever answers is not the admitted service of our user
    gaveUp,            // the caller stopped waiting
    socketFailed,      // the socket folder or a socket call failed
  };
  struct Connected {
    std::shared_ptr<IpcClient> client;
    std::optional<Failure> failure;
  };
  using ReplyHandler = std::function<void(const nlohmann::json& reply)>;

  // Blocks: connects, starting the service when nothing listens, and retries until connected
  // or `gaveUp()` says to stop. `onInvalidated` runs once when the connection closes.
  static Connected connect(const Service& service, const std::function<bool()>& gaveUp,
                           std::function<void()> onInvalidated);
  // Starts `executable` detached from us (its own session, reaped by the system).
  static bool launch(const std::filesystem::path& executable);

  // False when the connection is already closed.
  bool call(const std::string& method, const nlohmann::json& args, ReplyHandler onReply);
  // Closes without calling back.
  void invalidate();
  const IpcPeer& peer() const { return connection_->peer(); }

private:
  explicit IpcClient(std::shared_ptr<IpcConnection> connection)
      : connection_(std::move(connection)) {}
  void received(const nlohmann::json& frame);

  std::shared_ptr<IpcConnection> connection_;
  std::mutex mutex_;
  int64_t nextCall_ = 1;
  std::map<int64_t, ReplyHandler> pending_;
};

} // namespace orv
