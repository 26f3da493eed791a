#include "platform/ipc/IpcConnection.h"

#include "platform/ipc/IpcFrame.h"

#include <sys/socket.h>

#include <system_error>
#include <thread>

namespace orv {

std::shared_ptr<IpcConnection> IpcConnection::adopt(UniqueFd fd, IpcPeer peer) {
  return std::shared_ptr<IpcConnection>(new IpcConnection(std::move(fd), std::move(peer)));
}

IpcConnection::~IpcConnection() = default;

bool IpcConnection::start(FrameHandler onFrame, CloseHandler onClose) {
  {
    std::lock_guard lock(mutex_);
    onFrame_ = std::move(onFrame);
    onClose_ = std::move(onClose);
  }
  // The reader keeps the connection alive until the socket ends. At the process's task limit
  // there is no thread for it: the connection is refused, the process goes on.
  try {
    std::thread([self = shared_from_this()] { self->readLoop(); }).detach();
  } catch (const std::system_error&) {
    std::lock_guard lock(mutex_);
    closed_ = true; // the socket closes with the last holder
    onFrame_ = nullptr;
    onClose_ = nullptr;
    return false;
  }
  return true;
}

void IpcConnection::readLoop() {
  for (;;) {
    IpcFrame::Read read = IpcFrame::read(fd_.get());
    if (read.status != IpcFrame::Status::frame)
      break;
    FrameHandler handler;
    {
      std::lock_guard lock(mutex_);
      handler = onFrame_;
    }
    if (!handler)
      break;
    try {
      handler(read.body);
    } catch (const std::system_error&) {
      break; // a call that cannot get its thread ends its connection, not the process
    }
  }
  CloseHandler onClose;
  {
    std::lock_guard lock(mutex_);
    if (closed_)
      return;
    closed_ = true;
    onClose = std::move(onClose_);
    onFrame_ = nullptr;
  }
  ::shutdown(fd_.get(), SHUT_RDWR);
  if (onClose)
    onClose();
}

bool IpcConnection::send(const nlohmann::json& frame) {
  {
    std::lock_guard lock(mutex_);
    if (closed_)
      return false;
  }
  std::lock_guard lock(writeMutex_);
  return IpcFrame::write(fd_.get(), frame);
}

void IpcConnection::close() {
  {
    std::lock_guard lock(mutex_);
    if (closed_)
      return;
    closed_ = true;
    onFrame_ = nullptr;
    onClose_ = nullptr;
  }
  // Wakes the reader, which then finds the connection closed; the descriptor goes with the
  // last holder.
  ::shutdown(fd_.get(), SHUT_RDWR);
}

} // namespace orv
