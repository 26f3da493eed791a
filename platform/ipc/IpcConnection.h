#pragma once

#include "base/UniqueFd.h"
#include "platform/ipc/IpcPeer.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <mutex>

namespace orv {

// One checked service socket, either end: frames in on a reader thread of its own, frames out
// from any thread. The end of the stream, an error, or a frame over the cap closes it and is
// reported once; close() clears the handlers first, so it never calls back. A frame handler that
// cannot get a thread it needs (std::system_error) closes the connection too.
class IpcConnection : public std::enable_shared_from_this<IpcConnection> {
public:
  using FrameHandler = std::function<void(const nlohmann::json& frame)>;
  using CloseHandler = std::function<void()>;

  static std::shared_ptr<IpcConnection> adopt(UniqueFd fd, IpcPeer peer);
  ~IpcConnection();

  // Starts reading; call once. False when no reader thread can be made: the connection is then
  // closed without calling back, its socket when the last holder lets it go.
  bool start(FrameHandler onFrame, CloseHandler onClose);
  // False when the connection is closed or the frame cannot be sent.
  bool send(const nlohmann::json& frame);
  void close();
  const IpcPeer& peer() const { return peer_; }

private:
  IpcConnection(UniqueFd fd, IpcPeer peer) : fd_(std::move(fd)), peer_(std::move(peer)) {}
  void readLoop();

  UniqueFd fd_;
  const IpcPeer peer_;
  std::mutex mutex_;      // guards the handlers and `closed_`
  std::mutex writeMutex_; // keeps frames whole
  FrameHandler onFrame_;
  CloseHandler onClose_;
  bool closed_ = false;
};

} // namespace orv
