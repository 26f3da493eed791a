#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

namespace orv {

// The notes relay: an MCP server over standard input and output for a coding agent. Each input
// line is one JSON-RPC message, carried to the application's notes bridge over a new loopback
// connection (port and token from the connection file, read anew every time); the bridge's
// response goes out as one line. A request the bridge did not answer (every place taken by other
// clients, the application restarting) is tried again for a moment; when the bridge still
// cannot be reached the relay answers itself.
class AgentNotesStdio {
public:
  using Json = nlohmann::json;

  static constexpr size_t readSize = 4096;
  static constexpr size_t maxLine = 65536;
  static constexpr size_t maxConnectionFile = 4095;
  static constexpr size_t maxRequestFrame = 65535;
  static constexpr size_t bridgeReadSize = 16384;
  static constexpr size_t maxReply = 2000000;
  static constexpr std::chrono::milliseconds exchangeTimeout{30000};
  // How long a request is tried again, from its first try, before the relay answers itself.
  static constexpr std::chrono::milliseconds retryBound{3000};
  static constexpr const char* unavailable =
      "Orvindle connection unavailable. Open the app, sign in and enable notes access in "
      "Settings.";

  // Runs until input ends, a read fails or a line is too long.
  static void run(const std::string& connectionFile, int input = 0, int output = 1);
  // The bridge's response to `message`, or nothing for any reason. A request (a message with an
  // id) that found no connection file, or no answer on its connection, is tried again until
  // answered or `retryBound` has passed; one refused for its file (not the user's own, not 0600,
  // too large, damaged) is not.
  static std::optional<Json> relay(const Json& message, const std::string& connectionFile);
  static Json makeError(const Json& id, int code, const std::string& message);
  // Whether every socket listening on `port` that takes connections to 127.0.0.1 belongs to
  // `uid`, and there is one. Asks the kernel's socket diagnostics, or where they are not
  // available reads its socket tables (/proc/net/tcp and tcp6).
  static bool listenerBelongsTo(uint16_t port, uid_t uid);
  // The same from the socket tables under `procNet`.
  static bool listenerBelongsTo(uint16_t port, uid_t uid, const std::string& procNet);
};

} // namespace orv
