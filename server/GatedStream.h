#pragma once

#include "server/GateConnection.h"
#include "server/HttpLimits.h"

#include <httplib.h>

#include <chrono>

namespace orv {

// The HTTP layer's view of a connection the gate has handed to a worker: first the bytes the
// gate already read (a whole head), then the socket, each read and write bounded by the I/O
// time-out and all reading by the request's deadline. Bytes read past the request stay in the
// connection for the next one.
class GatedStream final : public httplib::Stream {
public:
  GatedStream(GateConnection& connection, const HttpLimits& limits);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return connection_.fd; }

  // Waits until the socket is readable (or writable); false on time-out or error.
  static bool waitFor(int fd, short events, std::chrono::milliseconds limit);

private:
  // Reads what the socket has into the connection's buffer; false at the end or on a failure.
  bool fill();
  std::chrono::milliseconds readLimit() const;

  GateConnection& connection_;
  const HttpLimits& limits_;
  std::chrono::steady_clock::time_point readDeadline_;
  size_t bodyRead_ = 0;
};

} // namespace orv
