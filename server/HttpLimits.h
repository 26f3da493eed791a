#pragma once

#include <chrono>
#include <cstddef>

namespace orv {

// What one client may hold of the server: the size and time of a request, the time its reply
// may take to be read, how many connections one address and all of them may keep open, and
// how many bytes all requests being read and replies being written may hold together.
struct HttpLimits {
  size_t maxLineBytes = 8 * 1024;  // the request line and each header line
  size_t maxHeadBytes = 16 * 1024; // request line and headers together
  size_t maxChunkLineBytes = 1024; // one chunk's size line, extensions included
  // From the connection (or the previous reply) to the end of the headers.
  std::chrono::milliseconds headDeadline{10000};
  // From the connection (or the previous reply) to the end of the body.
  std::chrono::milliseconds requestDeadline{30000};
  // From a reply's first byte to its last being taken by the client.
  std::chrono::milliseconds replyDeadline{60000};
  size_t maxConnections = 768;
  size_t maxConnectionsPerAddress = 128;
  size_t maxWorkersPerAddress = 32; // never more than half the workers, whatever is set
  size_t maxRequestsPerConnection = 1000;
  // Request bodies being read and replies waiting for their client, over all connections.
  size_t maxBufferedBytes = 128 * 1024 * 1024;
};

} // namespace orv
