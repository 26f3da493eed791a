#pragma once

#include <chrono>
#include <cstddef>

namespace orv {

// What one client may hold of the server: the size and time of a request's head, the time of
// its body, and how many connections one address and all of them may keep open.
struct HttpLimits {
  size_t maxLineBytes = 8 * 1024;  // the request line and each header line
  size_t maxHeadBytes = 16 * 1024; // request line and headers together
  // From the connection (or the previous reply) to the end of the headers.
  std::chrono::milliseconds headDeadline{10000};
  // From the end of the headers to the end of the body.
  std::chrono::milliseconds bodyDeadline{30000};
  std::chrono::milliseconds ioTimeout{5000}; // one read or write while serving
  size_t maxConnections = 768;
  size_t maxConnectionsPerAddress = 128;
  size_t maxWorkersPerAddress = 32; // never more than half the workers, whatever is set
  size_t maxRequestsPerConnection = 1000;
  // What one request may read after its head, framing included (chunk-size lines too).
  size_t maxBodyReadBytes = 8 * 1024 * 1024;
};

} // namespace orv
